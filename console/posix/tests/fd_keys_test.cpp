// Keys read from a file descriptor: a pipe whose writer stays open, and a
// pseudo-terminal in raw mode.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/input_drain.hpp"
#include "console/posix/terminal.hpp"
#include "console/testing.hpp"
#include "pseudo_terminal.hpp"
#include "scripted_calls.hpp"
#include "signal_storm.hpp"

using console::Key;
using console::KeyDecoder;
using console::posix::FdKeySource;
using console::posix::testing::PseudoTerminal;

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

TEST(FdKeys, a_lone_esc_typed_is_a_key_once_its_timeout_passes_with_no_further_byte) {
  PseudoTerminal tty;
  tty.make_raw();
  FdKeySource keys(tty.slave, KeyDecoder(), true);
  tty.type("\x1b");
  // Should the Esc still be pending after five seconds, "x" follows it, and
  // the two make Alt+x: the test then fails instead of waiting for ever.
  std::atomic<bool> taken{false};
  std::thread typist([&] {
    for (int i = 0; i < 500 && !taken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!taken) tty.type("x");
  });
  const Key key = keys.next_key();
  taken = true;
  typist.join();
  EXPECT_EQ(key, Key::of(Key::Type::Escape));
}

// From a pipe the bytes are data: a writer that pauses inside a character,
// a byte order mark or an escape sequence gives the keys of the same bytes
// written at once.  (A pause that a loaded machine shortens lets a fault
// through, never fails the program.)
TEST(FdKeys, keys_from_a_pipe_are_the_same_whatever_the_writers_pauses) {
  struct Case {
    const char* what;
    std::string_view before, after;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"inside a letter", "x\xD0", "\x96", {Key::character('x'), Key::character('\x86')}},
      {"inside the mark",
       "\xEF",
       "\xBB\xBF"
       "12",
       {Key::character('1'), Key::character('2')}},
      {"after an Esc", "\x1b", "x", {Key::of(Key::Type::Other)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pipe pipe;
    FdKeySource keys(pipe.fds[0], KeyDecoder(), false);
    write_bytes(pipe.fds[1], c.before);
    std::thread writer([&] {
      std::this_thread::sleep_for(4 * std::chrono::milliseconds(KeyDecoder::kEscapeTimeoutMs));
      write_bytes(pipe.fds[1], c.after);
      close(pipe.fds[1]);
      pipe.fds[1] = -1;
    });
    std::vector<Key> got;
    for (Key key = keys.next_key(); key.type != Key::Type::StreamEnded; key = keys.next_key()) got.push_back(key);
    writer.join();
    EXPECT_EQ(got, c.keys);
  }
}

// The byte order mark's rule is a file's or a pipe's, and a UTF-8 one's: a
// terminal's keys are taken as they come, a one-byte set's FF is a letter,
// and a start of a mark that the end cuts short is a key all the same.
TEST(FdKeys, only_utf8_keys_from_a_file_or_a_pipe_may_begin_with_a_byte_order_mark) {
  std::array<std::int16_t, 128> koi8{};
  koi8.fill(-1);
  koi8[0xFF - 0x80] = 0x9A;  // Ъ
  const Key other = Key::of(Key::Type::Other);
  struct Case {
    const char* what;
    KeyDecoder decoder;
    std::string_view bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"a mark and a key",
       KeyDecoder(),
       "\xEF\xBB\xBF"
       "1",
       {Key::character('1')}},
      {"the start of a mark, then the end", KeyDecoder(), "\xEF\xBB", {other}},
      {"KOI8-R's Ъ first", KeyDecoder(koi8), "\xFF", {Key::character('\x9A')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pipe pipe;
    FdKeySource keys(pipe.fds[0], c.decoder, false);
    write_bytes(pipe.fds[1], c.bytes);
    close(pipe.fds[1]);
    pipe.fds[1] = -1;
    std::vector<Key> got;
    for (Key key = keys.next_key(); key.type != Key::Type::StreamEnded; key = keys.next_key()) got.push_back(key);
    EXPECT_EQ(got, c.keys);
  }
  PseudoTerminal tty;
  tty.make_raw();
  FdKeySource typed(tty.slave, KeyDecoder(), true);
  tty.type("\xEF\xBB\xBF");  // U+FEFF typed: a key that types nothing
  EXPECT_EQ(typed.next_key(), other);
}

TEST(FdKeys, discarding_drops_the_keys_decoded_and_the_terminals_input_queue) {
  PseudoTerminal tty;
  tty.make_raw();
  FdKeySource keys(tty.slave, KeyDecoder(), true);
  tty.type("xyz");
  EXPECT_EQ(keys.next_key(), Key::character('x'));  // "y" and "z" read and decoded too
  tty.type("pqr");
  ASSERT_TRUE(tty.input_waiting());  // not yet read
  keys.discard_pending();
  tty.type("a");
  EXPECT_EQ(keys.next_key(), Key::character('a'));
}

// Only a terminal's input is drained at the end of a run: the rest of a pipe
// is no paste on its way, and nothing waits for it there.
TEST(FdKeys, the_end_of_a_run_waits_on_a_terminal_and_never_on_a_pipe) {
  Pipe pipe;
  write_bytes(pipe.fds[1], "ab");
  FdKeySource piped(pipe.fds[0], KeyDecoder(), false);
  EXPECT_EQ(piped.next_key(), Key::character('a'));
  {
    const console::posix::testing::ScriptedCalls calls;
    piped.discard_pending();
    EXPECT_EQ(calls.log, std::vector<std::string>{});
  }
  PseudoTerminal tty;
  tty.make_raw();
  FdKeySource typed(tty.slave, KeyDecoder(), true);
  const console::posix::testing::ScriptedCalls calls;
  typed.discard_pending();
  EXPECT_EQ(calls.log, std::vector<std::string>{"poll in"});  // quiet: nothing to flush
}

// A read that a signal cuts short (EINTR), or that finds nothing after all
// on a descriptor another process made non-blocking (EAGAIN), is no error:
// the keys come with a later read.  Any other failure is the read error.
TEST(FdKeys, a_read_cut_short_or_refused_for_now_is_tried_again_and_others_fail) {
  struct Case {
    const char* what;
    std::deque<int> failures;
    int error;  // of the read error, or 0: none
  };
  const Case cases[] = {
      {"cut short by a signal", {EINTR}, 0},
      {"refused for now", {EAGAIN}, 0},
      {"again and again", {EINTR, EAGAIN, EINTR}, 0},
      {"hung up", {EIO}, EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pipe pipe;
    write_bytes(pipe.fds[1], "a");
    FdKeySource keys(pipe.fds[0], KeyDecoder(), false);
    console::posix::testing::ScriptedCalls calls;
    calls.reads = c.failures;
    try {
      EXPECT_EQ(keys.next_key(), Key::character('a'));
      EXPECT_EQ(c.error, 0) << "no read error";
    } catch (const console::IoError& error) {
      EXPECT_EQ(std::string(error.kind), "read error");
      EXPECT_EQ(error.error, c.error);
    }
    EXPECT_TRUE(calls.reads.empty());
  }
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

// What the drain at the end of a run asks of a terminal (the rule itself,
// on a clock of its own, is the core's to test): input waiting is input, a
// flushed queue has none, a terminal that hung up has none to come, and a
// signal is no input.
TEST(TerminalInput, tells_input_from_none_from_a_hang_up_and_from_a_signal) {
  using Arrival = console::DrainedInput::Arrival;
  using namespace std::chrono_literals;
  PseudoTerminal tty;
  tty.make_raw();
  console::posix::TerminalInput input(tty.slave);
  tty.type("pasted");
  ASSERT_TRUE(tty.input_waiting());
  EXPECT_EQ(input.input_within(0ms), Arrival::Input);
  input.flush();
  EXPECT_EQ(input.input_within(0ms), Arrival::None);
  EXPECT_EQ(console::posix::testing::while_signalled([&] { return input.input_within(10s); }), Arrival::Interrupted);
  tty.hang_up();
  EXPECT_EQ(input.input_within(10s), Arrival::None);
}
