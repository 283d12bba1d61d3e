// The display for output that is no terminal: the screen as text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/byte_sink.hpp"
#include "console/console.hpp"

namespace console {

// Writes the screen as UTF-8 text (screen_text, then a line break, a form
// feed and a line break) at each wait for a key, and at the end unless it
// was just written.  `as_it_comes`: for a dump that someone reads as it
// comes (on a dumb terminal), who must see the prompt and what they type:
// at each line read the screen is written up to the cursor, so that the
// prompt is the last line, and what the line read echoes is written after
// it as it is typed (a rub-out as BS, blank, BS, as a terminal's own echo
// takes a character back), as far as the row's end.
class TextDumpDisplay : public Display {
 public:
  explicit TextDumpDisplay(ByteSink& out, bool as_it_comes = false) : out_(out), as_it_comes_(as_it_comes) {}
  void present(const Screen& screen) override { echo(screen); }
  void key_wait(const Screen& screen) override { dump(screen); }
  void line_wait(const Screen& screen) override;
  void line_edited(const Screen& screen, std::string_view line, bool open) override;
  void finish(const Screen& screen) override;

 private:
  void dump(const Screen& screen);
  void echo(const Screen& screen);
  void show(const std::string& now);
  void end_line();
  ByteSink& out_;
  bool as_it_comes_;
  std::string last_;               // the screen as last written
  int line_row_ = 0;               // the row of the line read under way, or 0
  std::string shown_;              // what is written of that row, up to the cursor
  std::size_t prompt_length_ = 0;  // of that row, before the line
};

}  // namespace console
