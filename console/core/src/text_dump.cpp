#include "console/text_dump.hpp"

namespace console {

void TextDumpDisplay::dump(const Screen& screen) {
  last_ = screen_text(screen);
  out_.write(last_ + "\n\f\n");
}

void TextDumpDisplay::line_wait(const Screen& screen) {
  if (at_line_reads_ && screen_text(screen) != last_) dump(screen);
}

void TextDumpDisplay::finish(const Screen& screen) {
  if (screen_text(screen) != last_) dump(screen);  // last_ is empty before the first dump
}

}  // namespace console
