#include "console/posix/terminal_state.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "console/posix/readiness.hpp"

namespace console::posix {
namespace {

// The state the handlers act on; a handler can reach nothing else.
std::atomic<TerminalState*> g_active{nullptr};

// Every signal whose default action ends the process (real-time ones, where
// the system has them, are added at run time): each one puts the terminal
// back before it ends.
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGSYS, SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Async-signal-safe: tcsetattr until it is done or refused (EIO: the
// terminal hung up).  A signal that cuts it short is no refusal; from the
// background that signal is the terminal's SIGTTOU, whose handler stops the
// job, so the next try is made in the foreground.
bool set_modes(int fd, int when, const termios& modes) {
  while (tcsetattr(fd, when, &modes) != 0)
    if (errno != EINTR) return false;
  return true;
}

void set_action(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait for a key wakes up to redraw
  sigaction(sig, &action, nullptr);
}

// Ends the program with the signal's default action (status 128+n), after
// the terminal is put back.
void on_ending_signal(int sig) {
  const int saved_errno = errno;
  if (TerminalState* state = g_active.load()) state->restore_from_signal();
  set_action(sig, SIG_DFL);
  raise(sig);  // delivered with the default action once this handler returns
  errno = saved_errno;
}

void on_stop_signal(int sig) {
  const int saved_errno = errno;
  if (TerminalState* state = g_active.load()) state->restore_from_signal();
  set_action(sig, SIG_DFL);
  raise(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // stops here until SIGCONT
  set_action(sig, on_stop_signal);
  errno = saved_errno;
}

void on_continue_signal(int) {
  const int saved_errno = errno;
  if (TerminalState* state = g_active.load()) state->take_back_from_signal();
  errno = saved_errno;
}

void on_resize_signal(int) {
  const int saved_errno = errno;
  if (TerminalState* state = g_active.load()) state->request_redraw();
  errno = saved_errno;
}

// Both ends close on exec; the write end never blocks a handler (a full
// pipe already wakes the wait), and the read end is emptied without a wait.
// A read end that the wait for keys cannot watch (select() past
// FD_SETSIZE) is no use: then there is none, and a signal still ends the
// wait it comes in.
void open_self_pipe(int (&fds)[2]) {
  if (pipe(fds) != 0) {
    fds[0] = fds[1] = -1;
    return;
  }
  if (!watchable(fds[0])) {
    ::close(fds[0]);
    ::close(fds[1]);
    fds[0] = fds[1] = -1;
    return;
  }
  for (const int fd : fds) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
}

}  // namespace

TerminalState::TerminalState(int input_terminal, int output_terminal)
    : input_fd_(input_terminal), output_fd_(output_terminal) {
  if (input_fd_ >= 0 && tcgetattr(input_fd_, &saved_) == 0) {
    has_modes_ = true;
    raw_ = saved_;
    // Every input flag that changes or drops bytes is off, whatever an
    // earlier program (stty igncr) left on: the decoder sees what was typed.
    raw_.c_iflag &= ~static_cast<tcflag_t>(BRKINT    // a break is no signal
                                           | IGNCR   // CR is kept: it is Enter
                                           | ICRNL   // CR stays CR: Enter is told from Ctrl-J
                                           | INLCR   // LF stays LF
                                           | ISTRIP  // the eighth bit is kept: UTF-8 and Cyrillic
#ifdef IUCLC
                                           | IUCLC   // capitals stay capitals
#endif
                                           | INPCK   // no parity check
                                           | IXON);  // Ctrl-S and Ctrl-Q are keys, not flow control
    // No output processing where the display draws: it sends CR LF itself.
    // A text dump on the terminal (no screens drawn there) keeps LF as a line end.
    if (output_fd_ >= 0) raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw_.c_cflag |= CS8;
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO      // the console echoes what it accepts
                                           | ICANON  // a byte at a time, not a line
                                           | IEXTEN  // no Ctrl-V
                                           | ISIG);  // Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
  }
  open_self_pipe(wakeup_);
  g_active.store(this);
  install_handlers();
  take_terminal();  // raw at once, so that nothing typed ahead is echoed; a failure shows at the first use
}

TerminalState::~TerminalState() {
  restore();
  for (const int fd : wakeup_)
    if (fd >= 0) ::close(fd);
}

void TerminalState::install_handlers() {
  const auto handle = [this](int sig, void (*handler)(int)) {
    if (handled_count_ == kMaxHandled) return;  // each signal once: never reached
    Handled& h = handled_[handled_count_];
    if (sigaction(sig, nullptr, &h.previous) != 0) return;
    // A signal ignored at the start (nohup, trap '' HUP) stays ignored, as
    // whoever started the program asked.
    if (h.previous.sa_handler == SIG_IGN && sig != SIGWINCH && sig != SIGCONT) return;
    h.signal = sig;
    ++handled_count_;
    set_action(sig, handler);
  };
  for (const int sig : kEndingSignals) handle(sig, on_ending_signal);
#ifdef SIGRTMIN  // not on macOS
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) handle(sig, on_ending_signal);
#endif
  // Stops: SIGTSTP from kill (Ctrl-Z is a key in raw mode), and the
  // background ones, which give the terminal back only in the foreground.
  for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) handle(sig, on_stop_signal);
  // The job's own stop from the background is SIGTTOU, as the terminal
  // sends it; where that was ignored at the start (the jobs of a shell
  // script with job control get it so), SIGSTOP, which nothing ignores.
  own_stop_ = handled_count_ > 0 && handled_[handled_count_ - 1].signal == SIGTTOU ? SIGTTOU : SIGSTOP;
  handle(SIGCONT, on_continue_signal);
  handle(SIGWINCH, on_resize_signal);
}

void TerminalState::put_back_handlers() {
  for (int i = handled_count_ - 1; i >= 0; --i) sigaction(handled_[i].signal, &handled_[i].previous, nullptr);
  handled_count_ = 0;
}

// A terminal that is not the controlling one (setsid) has no foreground:
// tcgetpgrp fails there, and the program holds it as if in the foreground.
bool TerminalState::in_foreground() const {
  const int fd = input_fd_ >= 0 ? input_fd_ : output_fd_;
  if (fd < 0) return true;
  const pid_t group = tcgetpgrp(fd);
  return group < 0 || group == getpgrp();
}

bool TerminalState::take_terminal() {
  if (restored_) return true;
  while (!in_foreground()) {
    // Stop the job, as the terminal stops a job that reads or writes from
    // the background; the shell's fg continues it.  A job that cannot be
    // stopped (its group is orphaned, or the stop is ignored) never will
    // be in the foreground.
    const sig_atomic_t continued = continued_;
    kill(0, own_stop_);
    if (continued_ == continued) return false;
  }
  if (has_modes_ && !raw_in_force_) {
    // TCSANOW, not TCSAFLUSH: keys typed ahead are kept.  Refused, the
    // terminal is not the program's: it is not taken.
    if (!set_modes(input_fd_, TCSANOW, raw_)) return false;
    raw_in_force_ = 1;
    if (taken_) redraw_ = 1;  // the shell had the terminal meanwhile
  }
  taken_ = true;
  return true;
}

void TerminalState::set_restore_sequence(std::string_view bytes) {
  const int next = 1 - current_;
  const std::size_t n = std::min(bytes.size(), sizeof sequence_[next]);
  if (n > 0) std::memcpy(sequence_[next], bytes.data(), n);  // an empty view may hold no pointer
  length_[next] = static_cast<sig_atomic_t>(n);
  current_ = next;  // the handlers see either the old sequence or the new one, whole
}

bool TerminalState::take_redraw_request() {
  if (!redraw_) return false;
  redraw_ = 0;
  return true;
}

void TerminalState::request_redraw() {
  redraw_ = 1;
  wake_up();
}

// Async-signal-safe: a write.
void TerminalState::wake_up() {
  if (wakeup_[1] < 0) return;
  const char byte = 0;
  const ssize_t ignored = ::write(wakeup_[1], &byte, 1);
  (void)ignored;
}

void TerminalState::take_wakeups() {
  if (wakeup_[0] < 0) return;
  char bytes[64];
  while (::read(wakeup_[0], bytes, sizeof bytes) > 0) {
  }
}

// Async-signal-safe: write, tcgetpgrp, getpgrp and tcsetattr only.  From the
// background the terminal is not touched: the program gave it back when it
// stopped, and a write or a mode change there would only stop it again.
void TerminalState::restore_from_signal() {
  if (!in_foreground()) return;
  const int i = current_;
  if (output_fd_ >= 0 && length_[i] > 0) {
    const ssize_t ignored = ::write(output_fd_, sequence_[i], static_cast<std::size_t>(length_[i]));
    (void)ignored;
  }
  // Refused, raw mode is still in force, for restore() to try again.
  if (raw_in_force_ && set_modes(input_fd_, TCSANOW, saved_)) raw_in_force_ = 0;
}

// A resume: the terminal is taken back only in the foreground; a job
// continued in the background waits until it is brought forward again.
void TerminalState::take_back_from_signal() {
  continued_ = continued_ + 1;
  if (!in_foreground()) return;
  // Refused, raw mode is not in force, and take_terminal() tries again.
  if (has_modes_ && !restored_ && set_modes(input_fd_, TCSANOW, raw_)) raw_in_force_ = 1;
  request_redraw();
}

void TerminalState::restore() {
  if (restored_) return;
  restored_ = 1;
  // Refused (the terminal hung up), there is no terminal left to put back.
  if (raw_in_force_ && in_foreground()) set_modes(input_fd_, TCSADRAIN, saved_);
  raw_in_force_ = 0;
  put_back_handlers();
  length_[0] = 0;
  length_[1] = 0;
  g_active.store(nullptr);
}

}  // namespace console::posix
