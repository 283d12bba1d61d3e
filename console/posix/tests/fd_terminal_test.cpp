// The terminal display on a file descriptor, written into a pipe, and the
// writes under it.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "console/cp866.hpp"
#include "console/posix/terminal.hpp"
#include "pseudo_terminal.hpp"
#include "scripted_calls.hpp"

using namespace console::cp866::literals;

TEST(FdTerminal, a_pipe_has_no_size_and_gets_the_frames_of_the_models_80_by_25) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  console::posix::FdTerminal terminal(fds[1]);
  EXPECT_EQ(terminal.size().rows, console::kRows);
  EXPECT_EQ(terminal.size().columns, console::kColumns);
  console::TerminalDisplay display(terminal, console::Encoding::utf8_encoding());
  console::Screen screen;
  screen.move_to(3, 2);
  screen.write("Ж┌"_cp866);
  display.present(screen);
  std::string sent;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) sent.append(buffer, static_cast<std::size_t>(n));
  EXPECT_EQ(sent, "\x1b[?7l\x1b[4l\x1b[?6l\x1b[H\x1b[2J\x1b[2;3HЖ┌");
  close(fds[0]);
  close(fds[1]);
}

// A terminal that reports no size, or half of one (a pseudo-terminal whose
// owner never set it), is taken to be the model's 80×25.
TEST(FdTerminal, a_size_of_nothing_in_either_direction_is_taken_as_80_by_25) {
  console::posix::testing::PseudoTerminal tty;
  struct Case {
    unsigned short rows, columns;
    int want_rows, want_columns;
  };
  for (const Case c : {Case{0, 0, 25, 80}, Case{30, 0, 25, 80}, Case{0, 100, 25, 80}, Case{30, 100, 30, 100}}) {
    tty.set_size(c.rows, c.columns);
    const console::TerminalSize size = console::posix::FdTerminal(tty.slave).size();
    EXPECT_EQ(size.rows, c.want_rows) << c.rows << "x" << c.columns;
    EXPECT_EQ(size.columns, c.want_columns) << c.rows << "x" << c.columns;
  }
}

namespace {

void only_wakes(int) {}

// Writes into the pipe until it is full; gives how much went in.
std::size_t fill(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  std::size_t filled = 0;
  const char block[4096]{};
  for (ssize_t n; (n = ::write(fd, block, sizeof block)) > 0;) filled += static_cast<std::size_t>(n);
  fcntl(fd, F_SETFL, flags);
  return filled;
}

}  // namespace

// Into a full pipe: a blocking write that a signal cuts short (EINTR), and a
// non-blocking one refused for now (EAGAIN), are tried again until all of it
// is written, once the reader makes room; neither is a write error.
TEST(WriteAll, a_write_cut_short_by_a_signal_or_refused_for_now_goes_on) {
  struct sigaction wake {
  }, previous{};
  wake.sa_handler = only_wakes;
  sigemptyset(&wake.sa_mask);
  wake.sa_flags = 0;  // no SA_RESTART: the write returns EINTR
  ASSERT_EQ(sigaction(SIGUSR1, &wake, &previous), 0);
  for (const bool non_blocking : {false, true}) {
    SCOPED_TRACE(non_blocking ? "non-blocking: EAGAIN" : "blocking: EINTR");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::size_t filled = fill(fds[1]);
    if (non_blocking) fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const std::string bytes(100000, 'x');
    std::atomic<bool> done{false};
    std::string failure;
    std::thread writer([&] {
      try {
        console::posix::write_all(fds[1], bytes.data(), bytes.size());
      } catch (const console::IoError& error) {
        failure = error.kind;
      }
      done = true;
    });
    for (int i = 0; i < 5 && !done; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      pthread_kill(writer.native_handle(), SIGUSR1);
    }
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::size_t read_back = 0;
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n > 0) {
        read_back += static_cast<std::size_t>(n);
      } else if (done) {
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    writer.join();
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) read_back += static_cast<std::size_t>(n);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(read_back, filled + bytes.size());
    close(fds[0]);
    close(fds[1]);
  }
  sigaction(SIGUSR1, &previous, nullptr);
}

// A write refused for now (EAGAIN) waits for room before it tries again,
// instead of trying at once, over and over; one that takes nothing and
// reports nothing is a write error, not a write to try again.
TEST(WriteAll, a_write_refused_for_now_waits_for_room_and_one_that_takes_nothing_fails) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    console::posix::testing::ScriptedCalls calls;
    calls.writes = {EAGAIN};
    console::posix::write_all(fds[1], "xy", 2);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"write", "poll out", "write"}));
  }
  char back[2]{};
  EXPECT_EQ(::read(fds[0], back, sizeof back), 2);
  EXPECT_EQ(std::string(back, 2), "xy");
  {
    console::posix::testing::ScriptedCalls calls;
    calls.writes = {0};
    int error = 0;
    try {
      console::posix::write_all(fds[1], "xy", 2);
    } catch (const console::IoError& e) {
      error = e.error;
    }
    EXPECT_EQ(error, EIO);
  }
  close(fds[0]);
  close(fds[1]);
}
