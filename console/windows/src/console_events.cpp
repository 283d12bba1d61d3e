/*
 * Routes console control events to the state of the run under way: begin() points at it, end()
 * restores and forgets it, and one lock keeps an event from overlapping either call.
 */
#include "console/windows/console_events.hpp"

namespace console::windows {

void RunEvents::begin(ConsoleState& state) {
  std::lock_guard<std::mutex> guard(lock_);
  state_ = &state;
}

bool RunEvents::on_event(std::uint32_t event, void (*end_process)()) {
  // Held until the process is ended: the main thread's end waits for it.
  std::lock_guard<std::mutex> guard(lock_);
  switch (event) {
    case console_event::kCtrlC:
    case console_event::kCtrlBreak:
      // With no run under way, true reports the break as handled, so the process goes on.
      if (state_ == nullptr || state_->take_ctrl_c_as_key()) return true;
      break;
    case console_event::kClose:
    case console_event::kLogoff:
    case console_event::kShutdown:
      break;
    default:
      return false;
  }
  if (state_ != nullptr) state_->end_abruptly();
  end_process();
  return true;
}

void RunEvents::end() {
  std::lock_guard<std::mutex> guard(lock_);
  if (state_ != nullptr) state_->restore();
  state_ = nullptr;
}

}  // namespace console::windows
