// The waits for a descriptor: poll() and select(), each tried here, and
// descriptors past what select() can watch.
#include "console/posix/readiness.hpp"

#include <sys/resource.h>
#include <sys/select.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

#include "console/io_error.hpp"
#include "signal_storm.hpp"

using console::KeyLoop;
using Waited = KeyLoop::Waited;
using console::posix::testing::while_signalled;

namespace {

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  void put() { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
  int fds[2]{-1, -1};
};

using Wait = Waited (*)(int, int, int);
struct Way {
  const char* name;
  Wait wait;
};
constexpr Way kWays[] = {{"poll", console::posix::poll_readable}, {"select", console::posix::select_readable}};

}  // namespace

TEST(Readiness, each_wait_tells_input_from_a_wake_up_a_signal_and_the_time_passing) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    Pipe keys, wakeups;
    const int key_fd = keys.fds[0], wakeup_fd = wakeups.fds[0];
    EXPECT_EQ(way.wait(key_fd, wakeup_fd, 0), Waited::TimedOut);
    EXPECT_EQ(way.wait(key_fd, -1, 0), Waited::TimedOut);
    // A signal is a wake-up, never the time passing: the timeout may be
    // an Esc's, which the signal must not decide.
    EXPECT_EQ(while_signalled([&] { return way.wait(key_fd, wakeup_fd, 10000); }), Waited::Woken);
    EXPECT_EQ(while_signalled([&] { return way.wait(key_fd, wakeup_fd, -1); }), Waited::Woken);
    keys.put();
    EXPECT_EQ(way.wait(key_fd, wakeup_fd, -1), Waited::Input);
    EXPECT_EQ(way.wait(key_fd, -1, -1), Waited::Input);
    wakeups.put();  // first, though input is there too
    EXPECT_EQ(way.wait(key_fd, wakeup_fd, -1), Waited::Woken);
  }
}

// A wait that times out took at least its time (an Esc's 40 ms, a
// second's fraction and all): a bound from below, which a busy machine
// only makes longer.
TEST(Readiness, each_wait_times_out_no_sooner_than_asked) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    Pipe keys;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(way.wait(keys.fds[0], -1, 250), Waited::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  }
}

// A process may inherit a thousand descriptors and more (a shell with a
// raised limit, a service manager, a test runner): the keys and the
// wake-ups are then past FD_SETSIZE.  poll() watches them; select() must
// refuse them rather than write past its set.
TEST(Readiness, descriptors_past_fd_setsize_are_watched_by_poll_and_refused_by_select) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  const rlim_t wanted = FD_SETSIZE + 8;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) GTEST_SKIP() << "the limit of descriptors is too low";
  const rlimit before = limit;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) limit.rlim_cur = wanted;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  Pipe keys, wakeups;
  const int key_fd = FD_SETSIZE, wakeup_fd = FD_SETSIZE + 1;  // the first two select() cannot watch
  ASSERT_EQ(dup2(keys.fds[0], key_fd), key_fd);
  ASSERT_EQ(dup2(wakeups.fds[0], wakeup_fd), wakeup_fd);
  EXPECT_EQ(console::posix::poll_readable(key_fd, wakeup_fd, 0), Waited::TimedOut);
  keys.put();
  EXPECT_EQ(console::posix::poll_readable(key_fd, wakeup_fd, 0), Waited::Input);
  wakeups.put();
  EXPECT_EQ(console::posix::poll_readable(key_fd, wakeup_fd, 0), Waited::Woken);
  const auto refused = [](int fd, int wakeup) {
    try {
      console::posix::select_readable(fd, wakeup, 0);
    } catch (const console::IoError& error) {
      return error.error == EBADF;
    }
    return false;
  };
  EXPECT_TRUE(refused(key_fd, -1));
  EXPECT_TRUE(refused(keys.fds[0], wakeup_fd));
  const int last = FD_SETSIZE - 1;  // the last one select() watches
  ASSERT_EQ(dup2(wakeups.fds[0], last), last);
  EXPECT_EQ(console::posix::select_readable(keys.fds[0], last, 0), Waited::Woken);
  // The wait for keys watches what it can.
  if (console::posix::watchable(wakeup_fd)) {
    EXPECT_EQ(console::posix::wait_readable(key_fd, wakeup_fd, 0), Waited::Woken);
  }
  close(last);
  close(key_fd);
  close(wakeup_fd);
  setrlimit(RLIMIT_NOFILE, &before);
}
