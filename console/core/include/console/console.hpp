// The text console: the screen model, the keyboard and the reads and waits
// that the programs use.  A program sees only this class; where the keys
// come from and where the screen goes is the business of the back ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "console/screen.hpp"

namespace console {

// Where key presses come from.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Blocks until a key press arrives.  Gives StreamEnded once the input has
  // ended, and at once on every later call; Wakeup when a signal cut the
  // wait short.
  virtual Key next_key() = 0;
  // Drops the keys typed but not yet read.
  virtual void discard_pending() = 0;
  // Whether next_key() has a key to give without waiting: keys typed or
  // pasted ahead, read without blocking.  The console draws only when
  // there is none, so that input it cannot use costs no frame a key.
  virtual bool key_ready() { return false; }
};

// Where the screen is shown.
class Display {
 public:
  virtual ~Display() = default;
  // Brings what is shown up to date with the model.
  virtual void present(const Screen& screen) = 0;
  // The terminal may show anything now (it was resized, or the program
  // resumed): the next present draws everything.
  virtual void redraw_all() {}
  // A wait for a key begins (after present, unless a key is there already).
  virtual void key_wait(const Screen&) {}
  // A line read begins: the program waits for a line to be typed.
  virtual void line_wait(const Screen&) {}
  // The line of a read as it stands (code page 866): empty as the read
  // begins, then after each key the read gets, whether or not the key
  // changed it.  Its caret is always at its end.  `open` is false once
  // Enter or the input's end closed it: the read is over, and the screen
  // holds its line end.
  virtual void line_edited(const Screen&, std::string_view /*line*/, bool /*open*/) {}
  // The run ends.
  virtual void finish(const Screen&) {}
};

// Thrown to end the program with a status; the run catches it, restores the
// terminal and exits with that status.
struct ProgramExit {
  int status;
};

class Console {
 public:
  // The longest line a read takes.
  static constexpr std::size_t kMaxLine = 126;
  // The exit status after Ctrl-C.
  static constexpr int kBreakStatus = 255;

  Console(KeySource& keys, Display& display) : keys_(keys), display_(display) {}

  void clear() { screen_.clear(); }
  void move_to(int column, int row) { screen_.move_to(column, row); }
  void write(std::string_view text) { screen_.write(text); }
  void put(char c) { screen_.put(c); }
  void write_field(std::string_view text, int width) { screen_.write_field(text, width); }
  void write_field(std::int16_t value, int width) { screen_.write_field(value, width); }
  void line_end() { screen_.line_end(); }

  // One line with echo: characters from 0x20 up, at most 126; Backspace
  // takes back the last, Esc all of them; Enter ends the line and is echoed
  // as a line end.  Ctrl-D, Ctrl-Z and the end of input end it too.
  std::string read_line();
  // One word with echo: lines are typed as for read_line; blanks, tabs and
  // empty lines before the word are skipped, the word ends before the next
  // blank, tab or line end, and the rest of its line is dropped.  Empty when
  // the input ends before a word.
  std::string read_word();
  // One key press, without echo.  Returns at once once the input has ended.
  void wait_key();

  const Screen& screen() const { return screen_; }

 private:
  // How an edited line ended: by Enter, or because the input ended (the
  // EofKey, or the stream's end).
  enum class LineEnd { Enter, InputEnded };
  // Edits one line; tabs are taken as blanks when `tabs` is set.
  LineEnd edit_line(std::string& line, bool tabs);
  // The next key with the screen shown first; handles the break.
  Key next_key();
  [[noreturn]] void end_on_break();

  Screen screen_;
  KeySource& keys_;
  Display& display_;
};

}  // namespace console
