// The program's own handlers for every signal that ends or stops it, for
// the resume and for a resize, and the dispositions they took the place
// of, put back at the end.
#pragma once

#include <signal.h>

namespace console::posix {

class SignalHandlers {
 public:
  using Handler = void (*)(int);
  struct Handlers {
    Handler ending;  // every signal whose default action ends the process
    Handler stop;    // SIGTSTP, SIGTTIN, SIGTTOU
    Handler resume;  // SIGCONT
    Handler resize;  // SIGWINCH
  };

  // A signal ignored at the start (nohup, trap '' HUP) stays ignored, as
  // whoever started the program asked; but for the resume and the resize,
  // which are the program's to see.
  void install(const Handlers& handlers);
  // The dispositions as they were, in the reverse order.  Called again, it
  // does nothing.
  void put_back();
  // The signal the job stops itself with from the background: SIGTTOU, as
  // the terminal sends it; where that was ignored at the start (the jobs
  // of a shell script with job control get it so), SIGSTOP, which nothing
  // ignores.
  int own_stop() const { return own_stop_; }

  // Sets `handler` for `sig`, restarting nothing: a wait for a key wakes up
  // to redraw.  Async-signal-safe.
  static void set(int sig, Handler handler);

 private:
  bool handle(int sig, Handler handler);
  struct Handled {
    int signal;
    struct sigaction previous;
  };
  static constexpr int kMaxHandled = NSIG;  // at most one entry a signal
  Handled handled_[kMaxHandled]{};
  int count_ = 0;
  int own_stop_ = SIGTTOU;
};

}  // namespace console::posix
