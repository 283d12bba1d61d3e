// Keys read from a file descriptor: a pipe whose writer stays open, and a
// pseudo-terminal in raw mode.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string_view>
#include <thread>

#include "console/input_drain.hpp"
#include "console/posix/terminal.hpp"
#include "console/testing.hpp"
#include "pseudo_terminal.hpp"

using console::posix::FdKeySource;
using console::Key;
using console::KeyDecoder;
using console::posix::testing::PseudoTerminal;

// The drain at the end of a run, as FdKeySource does it.
constexpr console::DrainRule kDrain{};

namespace {

void write_bytes(int fd, std::string_view bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  int fds[2]{-1, -1};
};

}  // namespace

TEST(FdKeys, lone_esc_is_a_key_once_its_timeout_passes_with_no_further_byte) {
  Pipe pipe;
  FdKeySource keys(pipe.fds[0], KeyDecoder(), false);
  write_bytes(pipe.fds[1], "\x1b");
  // Should the Esc still be pending after two seconds, "x" follows it, and
  // the two make Alt+x: the test then fails instead of waiting for ever.
  std::atomic<bool> taken{false};
  std::thread typist([&] {
    for (int i = 0; i < 200 && !taken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!taken) write_bytes(pipe.fds[1], "x");
  });
  const Key key = keys.next_key();
  taken = true;
  typist.join();
  EXPECT_EQ(key, Key::of(Key::Type::Escape));
}

TEST(FdKeys, discarding_drops_the_keys_decoded_and_the_terminals_input_queue) {
  PseudoTerminal tty;
  tty.make_raw();
  FdKeySource keys(tty.slave, KeyDecoder(), true);
  tty.type("xyz");
  EXPECT_EQ(keys.next_key(), Key::character('x'));  // "y" and "z" read and decoded too
  tty.type("pqr");
  ASSERT_TRUE(tty.input_waiting());                 // not yet read
  keys.discard_pending();
  tty.type("a");
  EXPECT_EQ(keys.next_key(), Key::character('a'));
}

TEST(FdKeys, an_esc_as_the_last_byte_of_piped_input_is_the_esc_key) {
  Pipe pipe;
  FdKeySource keys(pipe.fds[0], KeyDecoder(), false);
  write_bytes(pipe.fds[1], "ab\x1b");
  close(pipe.fds[1]);
  pipe.fds[1] = -1;
  EXPECT_EQ(keys.next_key(), Key::character('a'));
  EXPECT_EQ(keys.next_key(), Key::character('b'));
  EXPECT_EQ(keys.next_key(), Key::of(Key::Type::Escape));
  EXPECT_EQ(keys.next_key(), Key::of(Key::Type::StreamEnded));
}

// What one read brought in is ready without a wait, so that the console
// draws once for all of it; a sequence still incomplete is not a key yet.
TEST(FdKeys, keys_read_ahead_are_ready_and_half_a_sequence_is_not) {
  Pipe pipe;
  FdKeySource keys(pipe.fds[0], KeyDecoder(), false);
  EXPECT_FALSE(keys.key_ready());  // nothing typed
  write_bytes(pipe.fds[1], "ab");
  EXPECT_EQ(keys.next_key(), Key::character('a'));  // "b" read with it
  EXPECT_TRUE(keys.key_ready());
  EXPECT_EQ(keys.next_key(), Key::character('b'));
  write_bytes(pipe.fds[1], "\x1b[");
  EXPECT_FALSE(keys.key_ready());  // ESC [ read, and waiting for the rest
  write_bytes(pipe.fds[1], "A");
  EXPECT_TRUE(keys.key_ready());
  EXPECT_EQ(keys.next_key(), Key::of(Key::Type::Other));
}

// The end of a run drops input only until the input has been quiet for a
// moment: what is typed well after that is the next program's.
TEST(FdKeys, discarding_ends_once_the_input_is_quiet) {
  PseudoTerminal tty;
  tty.make_raw();
  FdKeySource keys(tty.slave, KeyDecoder(), true);
  tty.type("pasted");
  ASSERT_TRUE(tty.input_waiting());
  std::thread typist([&] {
    std::this_thread::sleep_for(6 * kDrain.quiet);
    tty.type("z");
  });
  keys.discard_pending();
  typist.join();
  ASSERT_TRUE(tty.input_waiting()) << "what was typed after the quiet was dropped too";
  EXPECT_EQ(keys.next_key(), Key::character('z'));
}

// Input that never pauses (a key held down, a stream that goes on) cannot
// hold the end of the run for ever: the dropping stops after a while.
TEST(FdKeys, discarding_input_that_never_pauses_ends_all_the_same) {
  PseudoTerminal tty;
  tty.make_raw();
  FdKeySource keys(tty.slave, KeyDecoder(), true);
  std::atomic<bool> stop{false};
  std::atomic<bool> typing{true};
  std::thread typist([&] {
    // A key well within each quiet time, for five times the limit at most.
    const auto interval = kDrain.quiet / 5;
    for (std::chrono::milliseconds typed{0}; typed < 5 * kDrain.limit && !stop; typed += interval) {
      tty.type("x");
      std::this_thread::sleep_for(interval);
    }
    typing = false;
  });
  keys.discard_pending();
  EXPECT_TRUE(typing) << "the dropping lasted as long as the input";
  stop = true;
  typist.join();
}

// A terminal that hung up has nothing more to drop: the end of the run
// does not wait out the limit for it.
TEST(FdKeys, discarding_on_a_terminal_that_hung_up_ends_at_once) {
  PseudoTerminal tty;
  tty.make_raw();
  FdKeySource keys(tty.slave, KeyDecoder(), true);
  tty.hang_up();
  std::atomic<bool> done{false};
  std::atomic<bool> late{false};
  std::thread clock([&] {
    const auto tick = std::chrono::milliseconds(10);
    for (std::chrono::milliseconds waited{0}; waited < kDrain.limit / 2 && !done; waited += tick) std::this_thread::sleep_for(tick);
    late = !done;  // half the limit passed
  });
  keys.discard_pending();
  done = true;
  clock.join();
  EXPECT_FALSE(late);
}
