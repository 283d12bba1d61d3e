#include "console/posix/terminal_modes.hpp"

#include <cerrno>

#include "console/posix/system_calls.hpp"

namespace console::posix {
namespace {

// Async-signal-safe: tcsetattr until it is done or refused (EIO: the
// terminal hung up).  A signal that cuts it short is no refusal; from the
// background that signal is the terminal's SIGTTOU, whose handler stops the
// job, so the next try is made in the foreground.
bool set_modes(int fd, int when, const termios& modes) {
  while (system_calls.tcsetattr(fd, when, &modes) != 0)
    if (errno != EINTR) return false;
  return true;
}

}  // namespace

TerminalModes::TerminalModes(int fd, bool drawn_on) : fd_(fd) {
  if (tcgetattr(fd_, &saved_) != 0) return;  // -1 too
  known_ = true;
  raw_ = saved_;
  // Every input flag that changes or drops bytes is off, whatever an
  // earlier program (stty igncr) left on: the decoder sees what was typed.
  raw_.c_iflag &= ~static_cast<tcflag_t>(BRKINT    // a break is no signal
                                         | IGNCR   // CR is kept: it is Enter
                                         | ICRNL   // CR stays CR: Enter is told from Ctrl-J
                                         | INLCR   // LF stays LF
                                         | ISTRIP  // the eighth bit is kept: UTF-8 and Cyrillic
#ifdef IUCLC
                                         | IUCLC  // capitals stay capitals
#endif
                                         | INPCK   // no parity check
                                         | IXON);  // Ctrl-S and Ctrl-Q are keys, not flow control
  // No output processing where the display draws: it sends CR LF itself.
  // A text dump on the terminal (no screens drawn there) keeps LF as a line end.
  if (drawn_on) raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw_.c_cflag |= CS8;
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO      // the console echoes what it accepts
                                         | ICANON  // a byte at a time, not a line
                                         | IEXTEN  // no Ctrl-V
                                         | ISIG);  // Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
}

// TCSANOW, not TCSAFLUSH: keys typed ahead are kept.
bool TerminalModes::make_raw() {
  if (!set_modes(fd_, TCSANOW, raw_)) return false;
  raw_in_force_ = 1;
  return true;
}

bool TerminalModes::put_back(int when) {
  if (!set_modes(fd_, when, saved_)) return false;
  raw_in_force_ = 0;
  return true;
}

}  // namespace console::posix
