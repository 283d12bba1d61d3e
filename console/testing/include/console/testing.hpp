// Running a program, or part of one, on scripted keys: support for the
// tests, the benchmark and the fuzz targets, never linked into a program.
#pragma once

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/byte_sink.hpp"
#include "console/console.hpp"
#include "console/key_loop.hpp"
#include "console/program.hpp"
#include "console/screen_diff.hpp"
#include "console/terminal_display.hpp"

namespace console {

// How a test failure shows a key: its type, and a character's byte.
void PrintTo(const Key& key, std::ostream* out);

}  // namespace console

namespace console::testing {

// Keys decoded from fixed bytes (as a terminal would send them), typed in
// bursts: each burst arrives as one read, and a pause longer than the Esc
// timeout follows it.  After the last burst the input ends.
// The keys of the burst under way are typed ahead; the next burst is not.
class ScriptedKeys : public KeyLoop {
 public:
  explicit ScriptedKeys(std::string_view bytes) : ScriptedKeys(std::vector<std::string_view>{bytes}) {}
  explicit ScriptedKeys(std::vector<std::string_view> bursts);

 private:
  KeyParser& parser() override { return decoder_; }
  Read read_input() override;
  Waited wait_input(int timeout_ms) override;

  KeyDecoder decoder_;
  std::vector<std::string_view> bursts_;
  std::size_t typed_ = 0;
};

// One screen as it stood at a moment of the run.
struct Shot {
  std::string text;  // screen_text(): 25 UTF-8 lines, trailing blanks removed
  int column;        // cursor
  int row;
};

// Keeps the screen as it stood at each wait for a key and at the end.
class RecordingDisplay : public Display {
 public:
  void present(const Screen&) override {}  // only the waits and the end are kept
  void key_wait(const Screen& screen) override { waits.push_back(shot(screen)); }
  void finish(const Screen& screen) override { last = shot(screen); }

  static Shot shot(const Screen& screen);

  std::vector<Shot> waits;
  Shot last{};
};

struct Run {
  int status;               // 0, or the ProgramExit status
  std::vector<Shot> waits;  // the screen at each wait for a key, in order
  Shot last;                // the screen when the run ended
};

// Runs `program` on the keys that `input` (bytes as a UTF-8 terminal sends
// them) decodes to, then the end of input.
Run run_scripted(const Program& program, std::string_view input);
// The same with the input typed in bursts, as ScriptedKeys reads them.
Run run_typed(const Program& program, std::vector<std::string_view> bursts);

// Expected screens.  A test writes a screen as a list of its rows in UTF-8,
// as the screen shows them; these put it in the screen_text() form.

// Joins rows into the screen_text() form: exactly 25 lines, trailing blanks
// removed, the missing ones empty.  More than 25 is a mistake of the test.
std::string rows(std::initializer_list<std::string_view> lines);
std::string rows(const std::vector<std::string>& lines);

// `row` with `text` written over it from `column` (from 1) on, one code
// page 866 cell a character; blanks fill a row too short to reach it.
std::string write_over(std::string_view row, int column, std::string_view text);

// Bytes written, kept for the test to drain (drain_sent: what came since
// the last drain, then none).
struct StringSink : ByteSink {
  void write(std::string_view bytes) override { sent += bytes; }
  std::string drain_sent() { return std::exchange(sent, {}); }
  std::string sent;
};

// A terminal that keeps what it was sent, for the test to drain: 80×25
// unless made another size.
class RecordingTerminal : public TerminalOutput {
 public:
  RecordingTerminal() = default;
  explicit RecordingTerminal(TerminalSize size) : size_(size) {}
  void write(std::string_view bytes) override { sent += bytes; }
  TerminalSize size() const override { return size_; }
  void keep_restore_sequence(std::string_view bytes) override { restore_sequence = bytes; }
  std::string drain_sent() { return std::exchange(sent, {}); }
  std::string sent;
  std::string restore_sequence;

 private:
  TerminalSize size_{kRows, kColumns};
};

// A program's screens by name, each in the screen_text() form: what its
// tests/named_screens.hpp gives the browser tests.
using NamedScreens = std::vector<std::pair<std::string, std::string>>;

// The cells of a console's window, for stand-in consoles of the cell
// display (CellConsole): what is written stands in its cells, and a cursor
// moved one row past the last moves every row up one, as a console's does.
// A write or a move outside the window throws std::out_of_range.
class CellGrid {
 public:
  explicit CellGrid(TerminalSize size = {kRows, kColumns});
  TerminalSize size() const { return size_; }
  void clear();
  void write(int row, int column, const std::vector<std::string_view>& rows);
  void move_cursor(int row, int column);
  // The window's rows in UTF-8, trailing blanks removed.
  std::vector<std::string> rows() const;
  // The cursor's row and column, from 0 (-1 before it was moved).
  std::pair<int, int> cursor() const { return cursor_; }

 private:
  TerminalSize size_;
  std::vector<std::string> cells_;  // code page 866; '.' where nothing was ever written
  std::pair<int, int> cursor_{-1, -1};
};

}  // namespace console::testing
