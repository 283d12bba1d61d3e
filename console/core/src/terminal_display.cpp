#include "console/terminal_display.hpp"

namespace console {

TerminalDisplay::TerminalDisplay(TerminalOutput& terminal, Encoding encoding)
    : terminal_(terminal), renderer_(std::move(encoding)) {
  renderer_.redraw_all(terminal_.size());
  terminal_.keep_restore_sequence(renderer_.restore_sequence());
}

void TerminalDisplay::redraw_all() { renderer_.redraw_all(terminal_.size()); }

void TerminalDisplay::present(const Screen& screen) {
  send(renderer_.frame(screen));
  terminal_.keep_restore_sequence(renderer_.restore_sequence());
}

void TerminalDisplay::finish(const Screen& screen) {
  present(screen);
  send(renderer_.restore_sequence());
  terminal_.keep_restore_sequence({});  // nothing more to put back
}

void TerminalDisplay::send(const std::string& bytes) {
  if (bytes.empty()) return;
  terminal_.write(bytes);
  bytes_sent_ += bytes.size();
}

}  // namespace console
