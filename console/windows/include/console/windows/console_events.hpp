// The console's control events (Ctrl-C, Ctrl-Break, the window closed,
// logoff, shutdown), which Windows delivers on a thread of its own, and the
// main thread's end of a run: the one place the two meet.  Pure C++ without
// <windows.h>, as console_modes.hpp.
#pragma once

#include <cstdint>
#include <mutex>

#include "console/windows/console_modes.hpp"

namespace console::windows {

// The events' numbers (wincon.h).
namespace console_event {
inline constexpr std::uint32_t kCtrlC = 0, kCtrlBreak = 1, kClose = 2, kLogoff = 5, kShutdown = 6;
}  // namespace console_event

// The handler is installed before the console is changed and stays until
// the process ends.  Before the run's end, an event acts on its console
// state: a break is typed as the key while the keys come from the console;
// otherwise the console is put back and the process ends.  After the run's
// end, a break changes nothing (the run's own status stands), and the
// other events end the process, as Windows' own handler does.
//
// `Lock` is std::mutex (RunEvents); the tests give one that shows when the
// run's end waits for it.
template <class Lock>
class BasicRunEvents {
 public:
  // The run's console state, before save_and_set.
  void begin(ConsoleState& state);
  // On the handler's thread.  `end_process` (ExitProcess in the real run)
  // is called with the console put back, before any end() can return.
  // False for an event that is none of these.
  bool on_event(std::uint32_t event, void (*end_process)());
  // On the main thread, at the run's end: puts the console back.  Once it
  // returns, no event touches the state again, which may then go away.
  void end();

 private:
  Lock lock_;
  ConsoleState* state_ = nullptr;
};

using RunEvents = BasicRunEvents<std::mutex>;
extern template class BasicRunEvents<std::mutex>;

template <class Lock>
void BasicRunEvents<Lock>::begin(ConsoleState& state) {
  std::lock_guard<Lock> guard(lock_);
  state_ = &state;
}

template <class Lock>
bool BasicRunEvents<Lock>::on_event(std::uint32_t event, void (*end_process)()) {
  // Held until the process is ended: the main thread's end waits for it.
  std::lock_guard<Lock> guard(lock_);
  switch (event) {
    case console_event::kCtrlC:
    case console_event::kCtrlBreak:
      if (state_ == nullptr || state_->type_ctrl_c_as_key()) return true;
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

template <class Lock>
void BasicRunEvents<Lock>::end() {
  std::lock_guard<Lock> guard(lock_);
  if (state_ != nullptr) state_->restore();
  state_ = nullptr;
}

}  // namespace console::windows
