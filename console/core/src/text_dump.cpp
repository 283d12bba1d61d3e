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
  line_row_ = screen.cursor_row();
  shown_ = up_to_cursor(screen);
  prompt_length_ = shown_.size();
  out_.write(cp866::to_utf8(shown_));
}

// While the cursor stays on the row of the line read, what was typed there
// since is written; past the row's end the next page shows the rest.
void TextDumpDisplay::echo(const Screen& screen) {
  if (screen.cursor_row() != line_row_) {  // no line read under way (0), or it wrapped
    end_line();
    return;
  }
  show(up_to_cursor(screen));
}

// Once the read is over: keys typed ahead were never shown at a frame, so
// the row as the line read left it, the prompt whole, then the line's end.
void TextDumpDisplay::line_edited(const Screen& screen, std::string_view /*line*/, bool open) {
  if (open) return;
  if (line_row_ != 0) {
    const std::string_view row = screen.row(line_row_);
    show(std::string(row.substr(0, std::max(row.find_last_not_of(' ') + 1, prompt_length_))));  // npos + 1 == 0
  }
  end_line();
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
  line_row_ = 0;
  shown_.clear();
}

void TextDumpDisplay::finish(const Screen& screen) {
  if (screen_text(screen) != last_) dump(screen);  // last_ is empty before the first dump
}

}  // namespace console
