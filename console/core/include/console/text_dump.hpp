// The display for output that is no terminal: the screen as text.
#pragma once

#include <string>

#include "console/byte_sink.hpp"
#include "console/console.hpp"

namespace console {

// Writes the screen as UTF-8 text (screen_text, then a line break, a form
// feed and a line break) at each wait for a key, and at the end unless it
// was just written.
class TextDumpDisplay : public Display {
 public:
  explicit TextDumpDisplay(ByteSink& out) : out_(out) {}
  void present(const Screen&) override {}
  void key_wait(const Screen& screen) override { dump(screen); }
  void finish(const Screen& screen) override;

 private:
  void dump(const Screen& screen);
  ByteSink& out_;
  std::string last_;
};

}  // namespace console
