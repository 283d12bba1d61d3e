/*
 * Feeds a program all its scripted bytes at once, then the end of input, and collects the screens
 * it showed. A ProgramExit thrown by the program becomes the run's status, and the last screen is
 * still taken after it.
 */
#include "console/testing.hpp"

#include <algorithm>

namespace console::testing {

ScriptedKeys::ScriptedKeys(std::string_view bytes) {
  decoder_.feed(bytes);
  decoder_.end_of_input();
}

Key ScriptedKeys::next_key() {
  if (auto key = decoder_.next()) return *key;
  return Key::of(Key::Type::StreamEnded);
}

Shot RecordingDisplay::shot(const Screen& screen) {
  return {screen_text(screen), screen.cursor_column(), screen.cursor_row()};
}

Run run_scripted(const std::function<void(Console&)>& program, std::string_view input) {
  ScriptedKeys keys(input);
  RecordingDisplay display;
  Console con(keys, display);
  int status = 0;
  try {
    program(con);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  display.finish(con.screen());
  return {status, std::move(display.waits), std::move(display.last)};
}

std::string rows(std::initializer_list<std::string_view> lines) {
  std::string out;
  int count = 0;
  for (const std::string_view line : lines) {
    if (count++ > 0) out += '\n';
    out += line;
  }
  // 25 rows need 24 breaks: two lines have one already and get 23 more, and an empty list counts
  // as one row.
  for (int n = std::max(count, 1); n < kRows; ++n) out += '\n';
  return out;
}

}  // namespace console::testing
