#include "console/windows/console_modes.hpp"

namespace console::windows {

std::uint32_t program_input_mode(std::uint32_t saved) {
  // Bits not named here keep their saved value. Window input makes buffer size changes arrive as
  // records among the keys.
  return (saved & ~(input_mode::kProcessed | input_mode::kLine | input_mode::kEcho | input_mode::kMouse |
                    input_mode::kVirtualTerminal)) |
         input_mode::kWindow;
}

std::uint32_t program_output_mode(std::uint32_t saved) {
  return (saved & ~output_mode::kWrapAtEndOfLine) | output_mode::kProcessed | output_mode::kVirtualTerminal |
         output_mode::kNoAutoReturn;
}

Drawing drawing_asked(const char* setting) {
  return setting != nullptr && std::string_view(setting) == "legacy" ? Drawing::ConsoleCalls : Drawing::Sequences;
}

Drawing ConsoleState::save_and_set(Drawing wanted) {
  std::lock_guard<std::mutex> guard(lock_);
  if (saved_) return drawing_;
  ConsoleSettings saved;
  saved.input_code_page = console_.input_code_page();
  saved.output_code_page = console_.output_code_page();
  const std::optional<std::uint32_t> output = console_.has_output() ? console_.output_mode() : std::nullopt;
  const std::optional<std::uint32_t> input = console_.has_input() ? console_.input_mode() : std::nullopt;
  saved.output_mode = output.value_or(0);
  saved.input_mode = input.value_or(0);
  // The output first: where it refuses the sequences, nothing has changed.
  const bool sequences =
      output && wanted == Drawing::Sequences && console_.set_output_mode(program_output_mode(saved.output_mode));
  drawing_ = output && !sequences ? Drawing::ConsoleCalls : wanted;
  // Where the input's mode is refused, ReadConsoleInputW gives the key
  // events all the same (line input and echo are ReadConsole's), and
  // Ctrl-C, then an event, is typed as the key; there is nothing to put back.
  has_input_mode_ = input && console_.set_input_mode(program_input_mode(saved.input_mode));
  // Where UTF-8 is refused the screens are drawn all the same, written as
  // UTF-16; only a code page that was set is put back.
  has_output_code_page_ = sequences && console_.set_output_code_page(kUtf8CodePage);
  saved_ = saved;
  has_output_mode_ = sequences;
  keys_from_console_ = input.has_value();
  return drawing_;
}

void ConsoleState::write(std::string_view bytes) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!ended_) console_.write(bytes);
}

void ConsoleState::keep_restore_sequence(std::string_view bytes) {
  std::lock_guard<std::mutex> guard(lock_);
  restore_sequence_.assign(bytes);
}

std::optional<TerminalSize> ConsoleState::window_size() {
  std::lock_guard<std::mutex> guard(lock_);
  return console_.window_size();
}

void ConsoleState::clear_window() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!ended_) console_.clear_window();
}

void ConsoleState::write_cells(int row, int column, const std::vector<std::string_view>& rows) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!ended_) console_.write_cells(row, column, rows);
}

void ConsoleState::move_cursor(int row, int column) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!ended_) console_.move_cursor(row, column);
}

void ConsoleState::keep_end_row(std::optional<int> row) {
  std::lock_guard<std::mutex> guard(lock_);
  end_row_ = row;
}

bool ConsoleState::type_ctrl_c_as_key() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!saved_ || !keys_from_console_ || ended_) return false;
  console_.type_ctrl_c();
  return true;
}

void ConsoleState::restore() {
  std::lock_guard<std::mutex> guard(lock_);
  put_back();
}

void ConsoleState::end_abruptly() {
  std::lock_guard<std::mutex> guard(lock_);
  ended_ = true;
  if (saved_) {
    try {
      if (!restore_sequence_.empty()) console_.write(restore_sequence_);
      if (end_row_) console_.move_cursor(*end_row_, 0);
    } catch (...) {
      // the console is going away: the modes are put back all the same
    }
  }
  if (console_.has_input()) console_.flush_input();
  put_back();
}

void ConsoleState::put_back() {
  if (!saved_) return;
  // Each is tried whatever the others gave: on the way out a console that
  // refuses its own settings back leaves nothing more to do.
  if (has_input_mode_) static_cast<void>(console_.set_input_mode(saved_->input_mode));
  if (has_output_mode_) static_cast<void>(console_.set_output_mode(saved_->output_mode));
  // Only the code page the run set: another program sharing the console
  // may have changed the others since, and its change stands.
  if (has_output_code_page_) static_cast<void>(console_.set_output_code_page(saved_->output_code_page));
  saved_.reset();
  restore_sequence_.clear();
  end_row_.reset();
}

}  // namespace console::windows
