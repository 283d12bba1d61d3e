/*
 * Saves the console's modes and code pages, switches them for a run and puts them back. take()
 * fills saved_, which marks the console as changed; restore() and end_abruptly() both go through
 * put_back(), which empties it, so the settings go back once whichever comes first. The lock is
 * needed because console events arrive on another thread.
 */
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

bool ConsoleState::take() {
  std::lock_guard<std::mutex> guard(lock_);
  if (saved_) return true;
  ConsoleSettings saved;
  saved.input_code_page = console_.input_code_page();
  saved.output_code_page = console_.output_code_page();
  const std::optional<std::uint32_t> output = console_.has_output() ? console_.output_mode() : std::nullopt;
  const std::optional<std::uint32_t> input = console_.has_input() ? console_.input_mode() : std::nullopt;
  saved.output_mode = output.value_or(0);
  saved.input_mode = input.value_or(0);
  // The output first: where it refuses, nothing has changed yet.
  if (output && !console_.set_output_mode(program_output_mode(saved.output_mode))) return false;
  if (input) console_.set_input_mode(program_input_mode(saved.input_mode));
  if (output) console_.set_output_code_page(kUtf8CodePage);
  // Set only after the output mode was accepted, so a refused take() leaves put_back() nothing to
  // undo.
  saved_ = saved;
  has_output_mode_ = output.has_value();
  has_input_mode_ = input.has_value();
  return true;
}

void ConsoleState::write(std::string_view bytes) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!ended_) console_.write(bytes);
}

void ConsoleState::keep_restore_sequence(std::string_view bytes) {
  std::lock_guard<std::mutex> guard(lock_);
  restore_sequence_.assign(bytes);
}

bool ConsoleState::take_ctrl_c_as_key() {
  std::lock_guard<std::mutex> guard(lock_);
  // False makes RunEvents::on_event end the process instead.
  if (!saved_ || !has_input_mode_ || ended_) return false;
  console_.type_ctrl_c();
  return true;
}

void ConsoleState::restore() {
  std::lock_guard<std::mutex> guard(lock_);
  put_back();
}

void ConsoleState::end_abruptly() {
  std::lock_guard<std::mutex> guard(lock_);
  // From here write() drops its bytes, so a run still drawing cannot spoil the restored screen.
  ended_ = true;
  if (saved_ && !restore_sequence_.empty()) {
    try {
      console_.write(restore_sequence_);
    } catch (...) {
      // the console is going away: the modes are put back all the same
    }
  }
  if (console_.has_input()) console_.flush_input();
  put_back();
}

// Called with lock_ already held, so it must not lock again.
void ConsoleState::put_back() {
  if (!saved_) return;
  if (has_input_mode_) console_.set_input_mode(saved_->input_mode);
  if (has_output_mode_) console_.set_output_mode(saved_->output_mode);
  // Only the code page the run set: another program sharing the console
  // may have changed the others since, and its change stands.
  if (has_output_mode_) console_.set_output_code_page(saved_->output_code_page);
  saved_.reset();
  restore_sequence_.clear();
}

}  // namespace console::windows
