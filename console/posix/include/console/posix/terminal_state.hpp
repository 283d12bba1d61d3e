// The one owner of the terminal's state while a program runs: its modes,
// the bytes that put the screen back, the signal handlers that restore
// both on every way out, the job's stops while it is in the background, and
// the wake-ups that a resize or a resume leaves for the wait for keys.
//
// Verbs: acquire_* waits for the foreground and puts raw mode in force
// (stopping the job meanwhile); consume_* reads a flag or the wake-ups
// and clears them; restore* puts back what was there at the start.
#pragma once

#include <signal.h>

#include <string_view>

#include "console/posix/restore_sequence.hpp"
#include "console/posix/self_pipe.hpp"
#include "console/posix/signal_handlers.hpp"
#include "console/posix/terminal_modes.hpp"

namespace console::posix {

class TerminalState {
 public:
  // `input_terminal`: the terminal the keys come from, set to raw mode, or
  // -1.  `output_terminal`: the terminal the screens go to, where a signal
  // writes the restore sequence, or -1.  Installs the signal handlers and
  // acquires the terminal (acquire_terminal); only one TerminalState is active at
  // a time.
  TerminalState(int input_terminal, int output_terminal);
  ~TerminalState();
  TerminalState(const TerminalState&) = delete;
  TerminalState& operator=(const TerminalState&) = delete;

  // The bytes a signal that ends or stops the program writes first; the
  // display keeps them up to date after every frame, and clears them once
  // it has written them itself.
  void set_restore_sequence(std::string_view bytes);

  // True once after each resize, and after a resume in the foreground: the
  // terminal may show anything now, so everything is drawn again.
  bool consume_redraw_request();

  // Readable once a resize or a resume has come since the last
  // consume_wakeups(): a wait for keys that watches it as well is woken up by
  // a signal that came at any moment before it, not only during it.  -1
  // when no pipe could be made.
  int wakeup_fd() const { return wakeups_.read_fd(); }
  void consume_wakeups();

  // Waits until the program is in the foreground, stopping the job while it
  // is not, then puts raw mode in force where it is not.  Called before the
  // terminal is read, drawn on or has its modes changed: a program in the
  // background never touches the terminal.  False when the job cannot be
  // stopped and so never comes to the foreground.
  bool acquire_terminal();

  // Terminal modes and signal dispositions as they were at the start.
  // Called again, it does nothing.
  void restore();

  // Handler side; public for the handlers only.
  void restore_from_signal();
  void reacquire_from_signal();
  void request_redraw();
  void wake_up();

 private:
  bool in_foreground() const;

  int input_fd_;
  int output_fd_;
  TerminalModes modes_;
  RestoreSequence sequence_;
  SignalHandlers handlers_;
  SelfPipe wakeups_;
  volatile sig_atomic_t redraw_ = 0;
  volatile sig_atomic_t continued_ = 0;  // SIGCONTs received
  bool acquired_ = false;                // acquire_terminal has once held it
  volatile sig_atomic_t restored_ = 0;
};

}  // namespace console::posix
