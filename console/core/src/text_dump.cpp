#include "console/text_dump.hpp"

#include <algorithm>

#include "console/cp866.hpp"

namespace console {
namespace {

// The row of the cursor up to the cursor, blanks and all.
std::string up_to_cursor(const Screen& screen) {
  return std::string(screen.row(screen.cursor_row()).substr(0, static_cast<std::size_t>(screen.cursor_column() - 1)));
}

}  // namespace

void TextDumpDisplay::dump(const Screen& screen) {
  end_line();
  last_ = screen_text(screen);
  out_.write(last_ + "\n\f\n");
}

void TextDumpDisplay::line_wait(const Screen& screen) {
  if (!as_it_comes_) return;
  end_line();
  std::string text = screen_text(screen);
  if (text != last_) {  // the rows above the prompt, unless the last page showed them
    std::string above;
    for (int row = 1; row < screen.cursor_row(); ++row) {
      const std::string_view cells = screen.row(row);
      above += cp866::to_utf8(cells.substr(0, cells.find_last_not_of(' ') + 1)) + "\n";  // npos + 1 == 0
    }
    out_.write(above);
    last_ = std::move(text);
  }
  reading_ = true;
  prompt_ = up_to_cursor(screen);
  show(prompt_);  // line_edited gives the line, empty, next
}

// A tab shows as one blank, as on the screen. Once the read is over, keys
// typed ahead were never shown at a wait: the line whole, then its end.
void TextDumpDisplay::line_edited(const Screen&, std::string_view line, bool open) {
  line_.assign(line);
  std::replace(line_.begin(), line_.end(), '\t', ' ');
  if (open) return;
  echo();
  end_line();
}

// What is typed is written when the line read waits for the next key.
void TextDumpDisplay::echo() {
  if (reading_) show(prompt_ + line_);
}

// From what is shown of the row to `now`: rub-outs back to where the two
// part, then the rest of `now`.
void TextDumpDisplay::show(const std::string& now) {
  const std::size_t kept = std::min(now.size(), shown_.size());
  std::size_t same = 0;
  while (same < kept && now[same] == shown_[same]) ++same;
  std::string bytes;
  for (std::size_t i = same; i < shown_.size(); ++i) bytes += "\b \b";
  bytes += cp866::to_utf8(std::string_view(now).substr(same));
  out_.write(bytes);
  shown_ = now;
}

// The terminal's cursor goes to the next line, unless nothing stands before it.
void TextDumpDisplay::end_line() {
  if (!shown_.empty()) out_.write("\n");
  reading_ = false;
  shown_.clear();
}

void TextDumpDisplay::finish(const Screen& screen) {
  if (screen_text(screen) != last_) dump(screen);  // last_ is empty before the first dump
}

}  // namespace console
