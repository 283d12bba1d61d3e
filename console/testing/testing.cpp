#include "console/testing.hpp"

#include <algorithm>

#include "console/program.hpp"

namespace console::testing {

ScriptedKeys::ScriptedKeys(std::string_view bytes) {
  decoder_.feed(bytes);
  decoder_.end_of_input();
}

Key ScriptedKeys::next_key() {
  if (auto key = decoder_.next()) return *key;
  return Key::of(Key::Type::EndOfStream);
}

Shot RecordingDisplay::shot(const Screen& screen) {
  return {screen_text(screen), screen.cursor_column(), screen.cursor_row()};
}

Run run_scripted(const Program& program, std::string_view input) {
  ScriptedKeys keys(input);
  RecordingDisplay display;
  const int status = run_program(program, keys, display);
  return {status, std::move(display.waits), std::move(display.last)};
}

std::string rows(std::initializer_list<std::string_view> lines) {
  std::string out;
  int count = 0;
  for (const std::string_view line : lines) {
    if (count++ > 0) out += '\n';
    out += line;
  }
  for (int n = std::max(count, 1); n < kRows; ++n) out += '\n';
  return out;
}

}  // namespace console::testing
