// The display for output that is no terminal: the screen as text.
#pragma once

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
// prompt is the last line, and the line as it is typed is written after
// it (a rub-out as BS, blank, BS, as a terminal's own echo takes a
// character back), wrapped by the terminal where the screen wraps it.
class TextDumpDisplay : public Display {
 public:
  explicit TextDumpDisplay(ByteSink& out, bool as_it_comes = false) : out_(out), as_it_comes_(as_it_comes) {}
  void present(const Screen&) override { echo(); }
  void key_wait(const Screen& screen) override { dump(screen); }
  void line_wait(const Screen& screen) override;
  void line_edited(const Screen& screen, std::string_view line, bool open) override;
  void finish(const Screen& screen) override;

 private:
  void dump(const Screen& screen);
  void echo();
  void show(const std::string& now);
  void end_line();
  ByteSink& out_;
  bool as_it_comes_;
  std::string last_;      // the screen as last written
  bool reading_ = false;  // a line read is under way
  std::string prompt_;    // its row before the line, blanks and all
  std::string line_;      // the line as it stands, as the screen shows it
  std::string shown_;     // what is written of the prompt and the line
};

}  // namespace console
