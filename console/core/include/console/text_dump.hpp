// The display for output that is no terminal: the screen as text.
#pragma once

#include <string>

#include "console/byte_sink.hpp"
#include "console/console.hpp"

namespace console {

// Writes the screen as UTF-8 text (screen_text, then a line break, a form
// feed and a line break) at each wait for a key, and at the end unless it
// was just written.  `at_line_reads`: at each line read too, where the
// screen changed since the last page, for a dump that someone reads as it
// comes (on a dumb terminal), who must see the prompt.
class TextDumpDisplay : public Display {
 public:
  explicit TextDumpDisplay(ByteSink& out, bool at_line_reads = false) : out_(out), at_line_reads_(at_line_reads) {}
  void present(const Screen&) override {}
  void key_wait(const Screen& screen) override { dump(screen); }
  void line_wait(const Screen& screen) override;
  void finish(const Screen& screen) override;

 private:
  void dump(const Screen& screen);
  ByteSink& out_;
  bool at_line_reads_;
  std::string last_;
};

}  // namespace console
