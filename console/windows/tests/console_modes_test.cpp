// The Windows console's modes and code pages, taken for a run and put back,
// on a stand-in console that records what is done to it.
#include "console/windows/console_modes.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/both_displays.hpp"
#include "console/cell_display.hpp"
#include "console/cp866.hpp"
#include "console/io_error.hpp"
#include "console/program.hpp"
#include "console/testing.hpp"
#include "console/windows/console_cells.hpp"
#include "console/windows/console_events.hpp"

using namespace console::windows;

namespace {

constexpr std::uint32_t kQuickEditInsertAndExtended = 0x0040 | 0x0020 | 0x0080;
constexpr std::uint32_t kWrapAtEndOfLine = output_mode::kWrapAtEndOfLine;

// The classic console host's defaults, on a Russian system: line input with
// echo, Ctrl-C a signal, mouse and quick edit; wrapped output; code page 866.
constexpr ConsoleSettings kUser{
    input_mode::kProcessed | input_mode::kLine | input_mode::kEcho | input_mode::kMouse | kQuickEditInsertAndExtended,
    output_mode::kProcessed | kWrapAtEndOfLine,
    866,
    866};

class FakeConsole : public ConsoleControl {
 public:
  FakeConsole(bool input, bool output) : input_(input), output_(output) {}
  bool has_input() const override { return input_; }
  bool has_output() const override { return output_; }
  std::optional<std::uint32_t> input_mode() override { return now.input_mode; }
  std::optional<std::uint32_t> output_mode() override { return now.output_mode; }
  bool set_input_mode(std::uint32_t mode) override {
    EXPECT_TRUE(input_) << "the input mode of a console the keys do not come from";
    if (refused_input_mode == mode) return false;
    now.input_mode = mode;
    return true;
  }
  bool set_output_mode(std::uint32_t mode) override {
    EXPECT_TRUE(output_) << "the output mode of a console the screens do not go to";
    if (refuses_virtual_terminal && (mode & output_mode::kVirtualTerminal)) return false;
    now.output_mode = mode;
    return true;
  }
  unsigned input_code_page() override { return now.input_code_page; }
  unsigned output_code_page() override { return now.output_code_page; }
  bool set_input_code_page(unsigned page) override {
    now.input_code_page = page;
    return true;
  }
  bool set_output_code_page(unsigned page) override {
    if (refused_code_page == page) return false;
    now.output_code_page = page;
    return true;
  }
  void write(std::string_view bytes) override {
    if (write_fails) throw console::IoError{"write error", 232};
    written += bytes;
  }
  std::optional<console::TerminalSize> window_size() override { return cells.size(); }
  void clear_window() override { cells.clear(); }
  void write_cells(int row, int column, const std::vector<std::string_view>& rows) override {
    if (write_fails) throw console::IoError{"write error", 232};
    cells.write(row, column, rows);
  }
  void move_cursor(int row, int column) override { cells.move_cursor(row, column); }
  void flush_input() override { ++flushes; }
  void type_ctrl_c() override { ++ctrl_c_typed; }

  ConsoleSettings now = kUser;
  bool refuses_virtual_terminal = false;
  std::optional<std::uint32_t> refused_input_mode;
  std::optional<unsigned> refused_code_page;
  bool write_fails = false;
  std::string written;
  console::testing::CellGrid cells;
  int flushes = 0;
  int ctrl_c_typed = 0;

 private:
  bool input_;
  bool output_;
};

}  // namespace

TEST(ConsoleModes, the_program_reads_raw_keys_and_draws_with_virtual_terminal_sequences_in_utf8) {
  FakeConsole console(true, true);
  ConsoleState state(console);
  ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
  EXPECT_EQ(console.now.input_mode, input_mode::kWindow | kQuickEditInsertAndExtended);
  EXPECT_EQ(console.now.output_mode,
            output_mode::kProcessed | output_mode::kVirtualTerminal | output_mode::kNoAutoReturn);
  EXPECT_EQ(console.now.output_code_page, kUtf8CodePage);
  state.restore();
  EXPECT_EQ(console.now, kUser);
  EXPECT_EQ(console.flushes, 0);  // on a normal end the key source drops the pending keys
}

// A console that refuses the sequences (a Windows before 10, Windows 10's
// legacy console), or a user who asks for the console's own calls: the
// keys are read as ever, and the output's mode and code page stay the
// user's, since the calls need neither.
TEST(ConsoleModes, without_virtual_terminal_sequences_the_screens_are_drawn_with_the_consoles_calls) {
  struct Case {
    const char* what;
    bool refuses;
    Drawing wanted;
  };
  const Case cases[] = {
      {"a console that refuses them", true, Drawing::Sequences},
      {"asked for", false, Drawing::ConsoleCalls},
      {"both", true, Drawing::ConsoleCalls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeConsole console(true, true);
    console.refuses_virtual_terminal = c.refuses;
    {
      ConsoleState state(console);
      EXPECT_EQ(state.save_and_set(c.wanted), Drawing::ConsoleCalls);
      EXPECT_EQ(console.now.input_mode, input_mode::kWindow | kQuickEditInsertAndExtended);
      EXPECT_EQ(console.now.output_mode, kUser.output_mode);
      EXPECT_EQ(console.now.output_code_page, kUser.output_code_page);
      EXPECT_TRUE(state.type_ctrl_c_as_key());  // a break is the key, as ever
    }
    EXPECT_EQ(console.now, kUser);
    EXPECT_EQ(console.written, "");
  }
}

TEST(ConsoleModes, only_legacy_in_the_environment_asks_for_the_consoles_calls) {
  EXPECT_EQ(drawing_asked("legacy"), Drawing::ConsoleCalls);
  for (const char* other : {"", "Legacy", "vt", "legacy "})
    EXPECT_EQ(drawing_asked(other), Drawing::Sequences) << other;
  EXPECT_EQ(drawing_asked(nullptr), Drawing::Sequences);
}

// A whole run drawn on a console that refuses the sequences: at each wait
// for a key its window shows the model's screen, and at the end the
// cursor stands below the rows in use.
TEST(ConsoleCells, a_run_on_a_console_without_sequences_shows_every_screen) {
  using namespace console::cp866::literals;
  const console::Program program = [](console::Console& con) {
    con.write("Квадрат ╔═╗\nДата: "_cp866);
    con.wait_key();
    con.write(con.read_line());
    con.clear();
    con.move_to(70, 24);
    con.write("12345678901");  // past column 80: wraps to row 25
    con.line_end();            // on row 25: every row moves up one
    con.move_to(5, 3);
    con.wait_key();
  };
  // Checks the console's window against the model at each wait.
  struct WindowCheck : console::Display {
    explicit WindowCheck(FakeConsole& console) : console_(console) {}
    void present(const console::Screen&) override {}
    void key_wait(const console::Screen& screen) override {
      EXPECT_EQ(console::testing::rows(console_.cells.rows()), console::screen_text(screen));
      EXPECT_EQ(console_.cells.cursor(), std::pair(screen.cursor_row() - 1, screen.cursor_column() - 1));
      ++waits;
    }
    FakeConsole& console_;
    int waits = 0;
  };
  FakeConsole console(true, true);
  console.refuses_virtual_terminal = true;
  ConsoleState state(console);
  ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::ConsoleCalls);
  ConsoleCells cells(state);
  console::CellDisplay display(cells);
  WindowCheck check(console);
  console::BothDisplays both(display, check);
  console::testing::ScriptedKeys keys({"x", "\xd0\xaf!\r", "k"});  // a frame before each burst
  EXPECT_EQ(console::run_program(program, keys, both), 0);
  EXPECT_EQ(check.waits, 2);
  EXPECT_EQ(console.cells.cursor(), std::pair(23, 0));  // below row 23, the last in use
  EXPECT_EQ(console.written, "");
}

// An abrupt end (the window closed) puts the cursor where the display
// last said, and nothing is drawn after it.
TEST(ConsoleCells, an_abrupt_end_leaves_the_cursor_below_the_screen_and_draws_nothing_more) {
  FakeConsole console(true, true);
  ConsoleState state(console);
  ASSERT_EQ(state.save_and_set(Drawing::ConsoleCalls), Drawing::ConsoleCalls);
  ConsoleCells cells(state);
  cells.clear();
  cells.write(6, 0, {"last"});
  cells.move_cursor(2, 0);
  cells.keep_end_row(7);
  state.end_abruptly();
  EXPECT_EQ(console.cells.cursor(), std::pair(7, 0));
  cells.write(0, 0, {"late"});
  cells.move_cursor(0, 0);
  EXPECT_EQ(console.cells.rows()[0], "");
  EXPECT_EQ(console.cells.cursor(), std::pair(7, 0));
  EXPECT_EQ(console.now, kUser);
  EXPECT_EQ(console.flushes, 1);
}

TEST(ConsoleModes, only_the_sides_the_run_uses_are_changed) {
  {
    FakeConsole keys_from_a_pipe(false, true);
    ConsoleState state(keys_from_a_pipe);
    ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
    EXPECT_EQ(keys_from_a_pipe.now.input_mode, kUser.input_mode);
    state.restore();
    EXPECT_EQ(keys_from_a_pipe.now, kUser);
  }
  {
    // Keys from the console and no screens on it (a text dump there): the output's
    // mode and code page stay the user's.
    FakeConsole no_screens(true, false);
    ConsoleState state(no_screens);
    ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
    EXPECT_EQ(no_screens.now.output_mode, kUser.output_mode);
    EXPECT_EQ(no_screens.now.output_code_page, kUser.output_code_page);
    state.restore();
    EXPECT_EQ(no_screens.now, kUser);
  }
}

TEST(ConsoleModes, an_abrupt_end_writes_the_last_restore_sequence_then_puts_everything_back) {
  FakeConsole console(true, true);
  ConsoleState state(console);
  ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
  state.write("frame");
  state.keep_restore_sequence("\x1b[8;1H\x1b[?7h");
  state.end_abruptly();
  EXPECT_EQ(console.written, "frame\x1b[8;1H\x1b[?7h");
  EXPECT_EQ(console.now, kUser);
  EXPECT_EQ(console.flushes, 1);  // nothing typed into the program reaches the shell
}

TEST(ConsoleModes, the_modes_go_back_even_when_the_console_can_no_longer_be_written) {
  FakeConsole console(true, true);
  {
    ConsoleState state(console);
    ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
    state.keep_restore_sequence("\x1b[25;1H\r\n\x1b[?7h");
    console.now.output_mode |= 0x0010;  // whatever the screens' own sequences did meanwhile
    console.write_fails = true;
    EXPECT_THROW(state.write("frame"), console::IoError);
    state.end_abruptly();
    EXPECT_EQ(console.now, kUser);
    console.now.input_mode = 0;
  }
  EXPECT_EQ(console.now.input_mode, 0u) << "put back a second time";
}

TEST(ConsoleModes, after_a_normal_end_an_event_puts_nothing_back_again) {
  FakeConsole console(true, true);
  ConsoleState state(console);
  ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
  state.keep_restore_sequence("\x1b[?7h");
  state.keep_restore_sequence({});  // the display wrote it itself
  state.restore();
  console.now.output_code_page = 437;  // another program's change after the run
  state.end_abruptly();
  EXPECT_EQ(console.written, "");
  EXPECT_EQ(console.now.output_code_page, 437u);
}

TEST(ConsoleModes, a_ctrl_c_event_is_the_key_while_the_keys_come_from_the_console) {
  FakeConsole console(true, true);
  ConsoleState state(console);
  EXPECT_FALSE(state.type_ctrl_c_as_key());  // not yet the program's console
  ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
  EXPECT_TRUE(state.type_ctrl_c_as_key());
  EXPECT_EQ(console.ctrl_c_typed, 1);
  state.restore();
  EXPECT_FALSE(state.type_ctrl_c_as_key());

  FakeConsole keys_from_a_pipe(false, true);
  ConsoleState piped(keys_from_a_pipe);
  ASSERT_EQ(piped.save_and_set(Drawing::Sequences), Drawing::Sequences);
  EXPECT_FALSE(piped.type_ctrl_c_as_key());  // ends the program as an event
  EXPECT_EQ(keys_from_a_pipe.ctrl_c_typed, 0);
}

// What the run did not set is not put back: a run that never drew on the
// console must not undo what another program on it did meanwhile.
TEST(ConsoleModes, only_what_the_run_set_is_put_back) {
  struct Case {
    const char* what;
    bool input;
    bool output;
    ConsoleSettings after;  // another program's changes, made during the run
    ConsoleSettings want;
  };
  constexpr ConsoleSettings kOthers{0x1F7, 0x7, 437, 437};
  const Case cases[] = {
      {"keys from a pipe, output to NUL", false, false, kOthers, kOthers},
      {"keys from the console, no screens", true, false, kOthers, {kUser.input_mode, 0x7, 437, 437}},
      {"the screens on the console, keys from a pipe", false, true, kOthers, {0x1F7, kUser.output_mode, 437, 866}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeConsole console(c.input, c.output);
    ConsoleState state(console);
    ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
    console.now = c.after;
    state.restore();
    EXPECT_EQ(console.now, c.want);
  }
}

// A setting the console refuses does not stop the run (the key events and
// the UTF-16 screens need neither), and is not put back at the end over
// what another program sharing the console set meanwhile.
TEST(ConsoleModes, a_refused_input_mode_or_code_page_is_not_put_back) {
  constexpr ConsoleSettings kOthers{0x1F7, 0x7, 437, 437};
  struct Case {
    const char* what;
    bool refuses_input_mode;
    bool refuses_utf8;
    ConsoleSettings want;  // after another program's change and the run's end
  };
  const Case cases[] = {
      {"the input mode", true, false, {kOthers.input_mode, kUser.output_mode, 437, kUser.output_code_page}},
      {"UTF-8 output", false, true, {kUser.input_mode, kUser.output_mode, 437, kOthers.output_code_page}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeConsole console(true, true);
    if (c.refuses_input_mode) console.refused_input_mode = program_input_mode(kUser.input_mode);
    if (c.refuses_utf8) console.refused_code_page = kUtf8CodePage;
    ConsoleState state(console);
    ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
    EXPECT_TRUE(state.type_ctrl_c_as_key());  // the keys still come from the console
    if (c.refuses_input_mode) console.now.input_mode = kOthers.input_mode;
    if (c.refuses_utf8) console.now.output_code_page = kOthers.output_code_page;
    console.now.input_code_page = kOthers.input_code_page;
    state.restore();
    EXPECT_EQ(console.now, c.want);
  }
}

// An earlier program may have left the console's input in virtual terminal
// mode, in which keys arrive as sequences (Up as ESC [ A): the run turns it
// off, and puts it back at its end.
TEST(ConsoleModes, virtual_terminal_input_left_on_by_another_program_is_off_for_the_run) {
  FakeConsole console(true, true);
  console.now.input_mode |= input_mode::kVirtualTerminal;
  const ConsoleSettings before = console.now;
  ConsoleState state(console);
  ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
  EXPECT_EQ(console.now.input_mode, input_mode::kWindow | kQuickEditInsertAndExtended);
  state.restore();
  EXPECT_EQ(console.now, before);
}

// A frame that was waiting for the lock when the window closed is not
// written after the restore sequence.
TEST(ConsoleModes, nothing_is_written_after_an_abrupt_end) {
  FakeConsole console(true, true);
  ConsoleState state(console);
  ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
  state.keep_restore_sequence("\x1b[?7h");
  state.end_abruptly();
  state.write("late frame");
  EXPECT_EQ(console.written, "\x1b[?7h");
  EXPECT_FALSE(state.type_ctrl_c_as_key());
}

// ==== Console events against the run's end ====

namespace {

int g_processes_ended = 0;
void count_end() { ++g_processes_ended; }

}  // namespace

TEST(ConsoleEvents, each_event_during_the_run) {
  using namespace console_event;
  struct Case {
    const char* what;
    bool keys_from_console;
    std::uint32_t event;
    bool ends;  // the console is put back and the process ended
    int ctrl_c_typed;
  };
  const Case cases[] = {
      {"Ctrl-C, keys from the console", true, kCtrlC, false, 1},
      {"Ctrl-Break, keys from the console", true, kCtrlBreak, false, 1},
      {"Ctrl-C, keys from a pipe", false, kCtrlC, true, 0},
      {"Ctrl-Break, keys from a pipe", false, kCtrlBreak, true, 0},
      {"the window closed", true, kClose, true, 0},
      {"logoff", true, kLogoff, true, 0},
      {"shutdown", true, kShutdown, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeConsole console(c.keys_from_console, true);
    ConsoleState state(console);
    RunEvents events;
    events.begin(state);
    ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
    g_processes_ended = 0;
    EXPECT_TRUE(events.on_event(c.event, count_end));
    EXPECT_EQ(g_processes_ended, c.ends ? 1 : 0);
    EXPECT_EQ(console.ctrl_c_typed, c.ctrl_c_typed);
    if (c.ends) {
      EXPECT_EQ(console.now, kUser);
    }
    events.end();
    EXPECT_EQ(console.now, kUser);
  }
  RunEvents events;
  EXPECT_FALSE(events.on_event(7, count_end));  // none of the console's
}

TEST(ConsoleEvents, an_event_before_the_console_is_changed_ends_the_process_with_the_console_as_it_was) {
  FakeConsole console(true, true);
  ConsoleState state(console);
  RunEvents events;
  events.begin(state);
  g_processes_ended = 0;
  EXPECT_TRUE(events.on_event(console_event::kCtrlBreak, count_end));
  EXPECT_EQ(g_processes_ended, 1);
  EXPECT_EQ(console.now, kUser);
  EXPECT_EQ(console.ctrl_c_typed, 0);
}

// A break between the console's restore and the handler's removal leaves
// the run's own status: it must not end the process.
TEST(ConsoleEvents, after_the_runs_end_a_break_changes_nothing) {
  FakeConsole console(true, true);
  ConsoleState state(console);
  RunEvents events;
  events.begin(state);
  ASSERT_EQ(state.save_and_set(Drawing::Sequences), Drawing::Sequences);
  events.end();
  EXPECT_EQ(console.now, kUser);
  g_processes_ended = 0;
  EXPECT_TRUE(events.on_event(console_event::kCtrlC, count_end));
  EXPECT_TRUE(events.on_event(console_event::kCtrlBreak, count_end));
  EXPECT_EQ(g_processes_ended, 0);
  EXPECT_EQ(console.ctrl_c_typed, 0);
  EXPECT_TRUE(events.on_event(console_event::kClose, count_end));
  EXPECT_EQ(g_processes_ended, 1);
  EXPECT_EQ(console.now, kUser);
}

namespace {

// An end of the process that waits, on the handler's thread, until the
// test lets it go; and a lock that tells when a thread has to wait for it.
std::mutex g_order_lock;
std::condition_variable g_order_changed;
bool g_in_end_process = false;
bool g_let_go = false;
int g_waiting_for_the_lock = 0;
std::vector<std::string> g_order;

void note(const std::string& what) {
  std::lock_guard<std::mutex> guard(g_order_lock);
  g_order.push_back(what);
  g_order_changed.notify_all();
}

void wait_to_be_let_go() {
  std::unique_lock<std::mutex> guard(g_order_lock);
  g_in_end_process = true;
  g_order_changed.notify_all();
  g_order_changed.wait(guard, [] { return g_let_go; });
  g_order.push_back("process ended");
}

class WatchedLock {
 public:
  void lock() {
    if (lock_.try_lock()) return;
    {
      std::lock_guard<std::mutex> guard(g_order_lock);
      ++g_waiting_for_the_lock;
      g_order_changed.notify_all();
    }
    lock_.lock();
  }
  void unlock() { lock_.unlock(); }

 private:
  std::mutex lock_;
};

}  // namespace

// The main thread's end does not return (and the state is not destroyed)
// while an event is still acting on it.  The event is let go once the end
// waits for it, or has returned without waiting.
TEST(ConsoleEvents, the_runs_end_waits_for_an_event_under_way) {
  g_in_end_process = g_let_go = false;
  g_waiting_for_the_lock = 0;
  g_order.clear();
  FakeConsole console(true, true);
  auto state = std::make_unique<ConsoleState>(console);
  BasicRunEvents<WatchedLock> events;
  events.begin(*state);
  ASSERT_EQ(state->save_and_set(Drawing::Sequences), Drawing::Sequences);
  std::thread handler([&] { events.on_event(console_event::kClose, wait_to_be_let_go); });
  {
    std::unique_lock<std::mutex> guard(g_order_lock);
    g_order_changed.wait(guard, [] { return g_in_end_process; });
  }
  std::thread main_end([&] {
    events.end();
    note("run ended");
  });
  {
    std::unique_lock<std::mutex> guard(g_order_lock);
    g_order_changed.wait(guard, [] { return g_waiting_for_the_lock > 0 || !g_order.empty(); });
    g_let_go = true;
    g_order_changed.notify_all();
  }
  handler.join();
  main_end.join();
  state.reset();
  EXPECT_EQ(g_order, (std::vector<std::string>{"process ended", "run ended"}));
  EXPECT_EQ(console.now, kUser);
}
