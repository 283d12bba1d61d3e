// A terminal's modes while a program runs: the ones it had, and raw mode.
#pragma once

#include <signal.h>
#include <termios.h>

namespace console::posix {

class TerminalModes {
 public:
  // The modes of `fd` (-1: none) as they are now, and raw mode made from
  // them; `drawn_on`: the screens are drawn there, with no output processing.
  TerminalModes(int fd, bool drawn_on);

  // Whether the terminal had modes to read (it is a terminal).
  bool known() const { return known_; }
  bool raw() const { return raw_in_force_ != 0; }
  // Async-signal-safe.  Each true once the terminal took the modes; a
  // refusal (EIO: it hung up) leaves the modes in force as they were.
  bool make_raw();
  bool put_back(int when);
  // The terminal is not the program's any more: nothing is in force.
  void let_go() { raw_in_force_ = 0; }

 private:
  int fd_;
  bool known_ = false;
  termios saved_{};
  termios raw_{};
  volatile sig_atomic_t raw_in_force_ = 0;
};

}  // namespace console::posix
