#include "console/posix/signal_handlers.hpp"

namespace console::posix {
namespace {

// Every signal whose default action ends the process (real-time ones, where
// the system has them, are added at run time): each one puts the terminal
// back before it ends.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,  SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

}  // namespace

void SignalHandlers::set(int sig, Handler handler) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART
  sigaction(sig, &action, nullptr);
}

bool SignalHandlers::handle(int sig, Handler handler) {
  if (count_ == kMaxHandled) return false;  // each signal once: never reached
  Handled& h = handled_[count_];
  if (sigaction(sig, nullptr, &h.previous) != 0) return false;
  if (h.previous.sa_handler == SIG_IGN && sig != SIGWINCH && sig != SIGCONT) return false;
  h.signal = sig;
  ++count_;
  set(sig, handler);
  return true;
}

void SignalHandlers::install(const Handlers& handlers) {
  for (const int sig : kEndingSignals) handle(sig, handlers.ending);
#ifdef SIGRTMIN  // not on macOS
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) handle(sig, handlers.ending);
#endif
  // Stops: SIGTSTP from kill (Ctrl-Z is a key in raw mode), and the
  // background ones, which give the terminal back only in the foreground.
  handle(SIGTSTP, handlers.stop);
  handle(SIGTTIN, handlers.stop);
  own_stop_ = handle(SIGTTOU, handlers.stop) ? SIGTTOU : SIGSTOP;
  handle(SIGCONT, handlers.resume);
  handle(SIGWINCH, handlers.resize);
}

void SignalHandlers::put_back() {
  for (int i = count_ - 1; i >= 0; --i) sigaction(handled_[i].signal, &handled_[i].previous, nullptr);
  count_ = 0;
}

}  // namespace console::posix
