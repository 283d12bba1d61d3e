// The one owner of the terminal's state while a program runs: the modes it
// had, raw mode, the bytes that put the screen back, and the signal
// handlers that restore all of it on every way out.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace console::posix {

class TerminalState {
 public:
  // `input_terminal`: the terminal the keys come from, set to raw mode, or
  // -1.  `output_terminal`: the terminal the screens go to, where a signal
  // writes the restore sequence, or -1.  Installs the signal handlers and
  // takes the terminal (take_terminal); only one TerminalState is active at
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
  bool take_redraw_request();

  // Readable once a resize or a resume has come since the last
  // take_wakeups(): a wait for keys that watches it as well is woken up by
  // a signal that came at any moment before it, not only during it.  -1
  // when no pipe could be made.
  int wakeup_fd() const { return wakeup_[0]; }
  void take_wakeups();

  // Waits until the program is in the foreground, stopping the job while it
  // is not, then puts raw mode in force where it is not.  Called before the
  // terminal is read, drawn on or has its modes changed: a program in the
  // background never touches the terminal.  False when the job cannot be
  // stopped and so never comes to the foreground.
  bool take_terminal();

  // Terminal modes and signal dispositions as they were at the start.
  // Called again, it does nothing.
  void restore();

  // Handler side; public for the handlers only.
  void restore_from_signal();
  void take_back_from_signal();
  void request_redraw();
  void wake_up();

 private:
  struct Handled {
    int signal;
    struct sigaction previous;
  };
  bool in_foreground() const;
  void install_handlers();
  void put_back_handlers();

  int input_fd_;
  int output_fd_;
  termios saved_{};
  termios raw_{};
  bool has_modes_ = false;
  volatile sig_atomic_t raw_in_force_ = 0;
  char sequence_[2][64]{};
  volatile sig_atomic_t length_[2]{};
  volatile sig_atomic_t current_ = 0;
  volatile sig_atomic_t redraw_ = 0;
  // At most one entry a signal.
  static constexpr int kMaxHandled = NSIG;
  Handled handled_[kMaxHandled]{};
  int handled_count_ = 0;
  volatile sig_atomic_t continued_ = 0;  // SIGCONTs received
  int own_stop_ = SIGTTOU;               // the signal the job stops itself with
  bool taken_ = false;                   // take_terminal has once held the terminal
  volatile sig_atomic_t restored_ = 0;
  int wakeup_[2]{-1, -1};  // the self-pipe: read end, write end
};

}  // namespace console::posix
