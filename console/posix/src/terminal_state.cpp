#include "console/terminal_state.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace console {
namespace {

// The state the handlers act on; a handler can reach nothing else.
std::atomic<TerminalState*> g_active{nullptr};

// Every signal whose default action ends the process (real-time ones are
// added at run time): each one puts the terminal back before it ends.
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
  if (TerminalState* state = g_active.load()) state->request_redraw();
}

}  // namespace

TerminalState::TerminalState(int input_terminal, int output_terminal)
    : input_fd_(input_terminal), output_fd_(output_terminal) {
  if (input_fd_ >= 0 && tcgetattr(input_fd_, &saved_) == 0) {
    has_modes_ = true;
    raw_ = saved_;
    raw_.c_iflag &= ~static_cast<tcflag_t>(BRKINT   // a break is no signal
                                           | ICRNL  // CR stays CR: Enter is told from Ctrl-J
                                           | INPCK | ISTRIP
                                           | IXON);  // Ctrl-S and Ctrl-Q are keys, not flow control
    // No output processing where the display draws: it sends CR LF itself.
    // A text dump on the terminal (TERM=dumb) keeps LF as a line end.
    if (output_fd_ >= 0) raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw_.c_cflag |= CS8;
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO      // the console echoes what it accepts
                                           | ICANON  // a byte at a time, not a line
                                           | IEXTEN  // no Ctrl-V
                                           | ISIG);  // Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
  }
  g_active.store(this);
  install_handlers();
  if (has_modes_) {
    // TCSANOW, not TCSAFLUSH: keys typed ahead are kept.
    tcsetattr(input_fd_, TCSANOW, &raw_);
    raw_in_force_ = 1;
  }
}

TerminalState::~TerminalState() { restore(); }

void TerminalState::install_handlers() {
  const auto handle = [this](int sig, void (*handler)(int)) {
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
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) handle(sig, on_ending_signal);
  // Stops: SIGTSTP from kill (Ctrl-Z is a key in raw mode), and the
  // background ones, which give the terminal back only in the foreground.
  for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) handle(sig, on_stop_signal);
  handle(SIGCONT, on_continue_signal);
  handle(SIGWINCH, on_resize_signal);
}

void TerminalState::put_back_handlers() {
  for (int i = handled_count_ - 1; i >= 0; --i) sigaction(handled_[i].signal, &handled_[i].previous, nullptr);
  handled_count_ = 0;
}

bool TerminalState::in_foreground() const {
  const int fd = input_fd_ >= 0 ? input_fd_ : output_fd_;
  return fd < 0 || tcgetpgrp(fd) == getpgrp();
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
  if (raw_in_force_) tcsetattr(input_fd_, TCSANOW, &saved_);
  raw_in_force_ = 0;
}

// A resume: the terminal is taken back only in the foreground; a job
// continued in the background waits until it is brought forward again.
void TerminalState::take_back_from_signal() {
  if (!in_foreground()) return;
  if (has_modes_ && !restored_) {
    tcsetattr(input_fd_, TCSANOW, &raw_);
    raw_in_force_ = 1;
  }
  redraw_ = 1;
}

void TerminalState::restore() {
  if (restored_) return;
  restored_ = 1;
  if (raw_in_force_ && in_foreground()) tcsetattr(input_fd_, TCSADRAIN, &saved_);
  raw_in_force_ = 0;
  put_back_handlers();
  length_[0] = 0;
  length_[1] = 0;
  g_active.store(nullptr);
}

}  // namespace console
