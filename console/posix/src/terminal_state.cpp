#include "console/posix/terminal_state.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace console::posix {
namespace {

// The state the handlers act on; a handler can reach nothing else.
std::atomic<TerminalState*> g_active{nullptr};

// Ends the program with the signal's default action (status 128+n), after
// the terminal is put back.
void on_ending_signal(int sig) {
  const int saved_errno = errno;
  if (TerminalState* state = g_active.load()) state->restore_from_signal();
  SignalHandlers::set(sig, SIG_DFL);
  raise(sig);  // delivered with the default action once this handler returns
  errno = saved_errno;
}

void on_stop_signal(int sig) {
  const int saved_errno = errno;
  if (TerminalState* state = g_active.load()) state->restore_from_signal();
  SignalHandlers::set(sig, SIG_DFL);
  raise(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // stops here until SIGCONT
  SignalHandlers::set(sig, on_stop_signal);
  errno = saved_errno;
}

void on_continue_signal(int) {
  const int saved_errno = errno;
  if (TerminalState* state = g_active.load()) state->reacquire_from_signal();
  errno = saved_errno;
}

void on_resize_signal(int) {
  const int saved_errno = errno;
  if (TerminalState* state = g_active.load()) state->request_redraw();
  errno = saved_errno;
}

}  // namespace

TerminalState::TerminalState(int input_terminal, int output_terminal)
    : input_fd_(input_terminal), output_fd_(output_terminal), modes_(input_terminal, output_terminal >= 0) {
  g_active.store(this);
  handlers_.install({on_ending_signal, on_stop_signal, on_continue_signal, on_resize_signal});
  acquire_terminal();  // raw at once, so that nothing typed ahead is echoed; a failure shows at the first use
}

TerminalState::~TerminalState() { restore(); }

// A terminal that is not the controlling one (setsid) has no foreground:
// tcgetpgrp fails there, as it does for no terminal (-1), and the program
// holds it as if in the foreground.
bool TerminalState::in_foreground() const {
  const pid_t group = tcgetpgrp(input_fd_ >= 0 ? input_fd_ : output_fd_);
  return group < 0 || group == getpgrp();
}

bool TerminalState::acquire_terminal() {
  if (restored_) return true;
  while (!in_foreground()) {
    // Stop the job, as the terminal stops a job that reads or writes from
    // the background; the shell's fg continues it.  A job that cannot be
    // stopped (its group is orphaned, or the stop is ignored) never will
    // be in the foreground.
    const sig_atomic_t continued = continued_;
    kill(0, handlers_.own_stop());
    if (continued_ == continued) return false;
  }
  if (modes_.known() && !modes_.raw()) {
    // Refused, the terminal is not the program's: it is not acquired.
    if (!modes_.make_raw()) return false;
    if (acquired_) redraw_ = 1;  // the shell had the terminal meanwhile
  }
  acquired_ = true;
  return true;
}

void TerminalState::set_restore_sequence(std::string_view bytes) { sequence_.set(bytes); }

bool TerminalState::consume_redraw_request() {
  if (!redraw_) return false;
  redraw_ = 0;
  return true;
}

void TerminalState::request_redraw() {
  redraw_ = 1;
  wake_up();
}

void TerminalState::wake_up() { wakeups_.wake(); }

void TerminalState::consume_wakeups() { wakeups_.drain(); }

// Async-signal-safe: write, tcgetpgrp, getpgrp and tcsetattr only.  From the
// background the terminal is not touched: the program gave it back when it
// stopped, and a write or a mode change there would only stop it again.
void TerminalState::restore_from_signal() {
  if (!in_foreground()) return;
  sequence_.write_to(output_fd_);
  // Refused, raw mode is still in force, for restore() to try again.
  if (modes_.raw()) modes_.put_back(TCSANOW);
}

// A resume: the terminal is acquired again only in the foreground; a job
// continued in the background waits until it is brought forward again.
void TerminalState::reacquire_from_signal() {
  continued_ = continued_ + 1;
  if (!in_foreground()) return;
  // Refused, raw mode is not in force, and acquire_terminal() tries again.
  if (modes_.known() && !restored_) modes_.make_raw();
  request_redraw();
}

// Each step is done once: called again, it finds nothing left to do.  The
// restore sequence is kept: no handler is left to write it.
void TerminalState::restore() {
  restored_ = 1;
  // Refused (the terminal hung up), there is no terminal left to put back.
  if (modes_.raw() && in_foreground()) modes_.put_back(TCSADRAIN);
  modes_.let_go();
  handlers_.put_back();
  g_active.store(nullptr);
}

}  // namespace console::posix
