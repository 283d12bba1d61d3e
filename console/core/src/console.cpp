#include "console/console.hpp"

#include <algorithm>

#include "console/cp866.hpp"

namespace console {

using namespace cp866::literals;

// The screen is drawn when the program would wait for the key: after keys
// typed ahead are all taken, the screen is the one that drawing after each
// would have left, so those frames are skipped.
Key Console::next_key() {
  for (;;) {
    if (!keys_.key_ready()) display_.present(screen_);
    const Key key = keys_.next_key();
    if (key.type == Key::Type::Wakeup) continue;
    if (key.type == Key::Type::Redraw) {
      display_.redraw_all();
      continue;
    }
    if (key.type == Key::Type::Break) end_on_break();
    return key;
  }
}

void Console::end_on_break() {
  keys_.discard_pending();
  screen_.write("^C"_cp866);
  screen_.line_end();
  display_.present(screen_);
  throw ProgramExit{kBreakStatus};
}

Console::LineEnd Console::edit_line(std::string& line, bool tabs) {
  line.clear();
  display_.line_wait(screen_);
  display_.line_edited(screen_, line, true);
  for (;;) {
    const Key key = next_key();
    switch (key.type) {
      case Key::Type::Enter:
        screen_.line_end();
        display_.line_edited(screen_, line, false);
        return LineEnd::Enter;
      case Key::Type::EofKey:
      case Key::Type::StreamEnded:
        screen_.line_end();
        display_.line_edited(screen_, line, false);
        return LineEnd::InputEnded;
      case Key::Type::Backspace:
        if (!line.empty()) {
          line.pop_back();
          screen_.rub_out();
        }
        break;
      case Key::Type::Escape:
        for (; !line.empty(); line.pop_back()) screen_.rub_out();
        break;
      case Key::Type::Tab:
      case Key::Type::Char: {
        if (key.type == Key::Type::Tab && !tabs) break;
        const char c = key.type == Key::Type::Tab ? '\t' : key.ch;
        if (line.size() >= kMaxLine || (c != '\t' && static_cast<unsigned char>(c) < 0x20)) break;
        line += c;
        screen_.put(c == '\t' ? ' ' : c);  // a tab shows as one blank
        break;
      }
      default:  // function, cursor and other keys do nothing here
        break;
    }
    display_.line_edited(screen_, line, true);
  }
}

std::string Console::read_line() {
  std::string line;
  edit_line(line, false);
  return line;
}

std::string Console::read_word() {
  std::string line;
  for (;;) {
    const LineEnd end = edit_line(line, true);
    const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto first = std::find_if_not(line.begin(), line.end(), is_blank);
    if (first != line.end()) return std::string(first, std::find_if(first, line.end(), is_blank));
    if (end == LineEnd::InputEnded) return {};
  }
}

void Console::wait_key() {
  if (!keys_.key_ready()) display_.present(screen_);
  display_.key_wait(screen_);
  next_key();
}

}  // namespace console
