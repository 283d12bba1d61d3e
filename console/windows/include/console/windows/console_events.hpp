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
class RunEvents {
 public:
  // The run's console state, before it is taken.
  void begin(ConsoleState& state);
  // On the handler's thread.  `end_process` (ExitProcess in the real run)
  // is called with the console put back, before any end() can return.
  // False for an event that is none of these.
  bool on_event(std::uint32_t event, void (*end_process)());
  // On the main thread, at the run's end: puts the console back.  Once it
  // returns, no event touches the state again, which may then go away.
  void end();

 private:
  std::mutex lock_;
  ConsoleState* state_ = nullptr;
};

}  // namespace console::windows
