// The terminal state on a pseudo-terminal: raw mode, what restore() puts
// back, and the background, where the terminal is never touched.
#include "console/posix/terminal_state.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <thread>

#include "console/posix/terminal.hpp"
#include "console/testing.hpp"
#include "pseudo_terminal.hpp"
#include "scripted_calls.hpp"
#include "signal_storm.hpp"

using console::posix::TerminalState;
using console::posix::testing::PseudoTerminal;

namespace {

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Runs `body` in a child process of a group of its own, and gives it to
// `watch`; however the test ends, a child not yet reaped is killed and
// reaped.  Only the child: while unreaped its pid is no other process's,
// and it is positive here, never a group or every process.
void in_child(const std::function<void()>& body, const std::function<void(pid_t)>& watch) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(10);
    setpgid(0, 0);
    body();
    _exit(0);
  }
  struct Reaped {
    pid_t child;
    ~Reaped() {
      if (child <= 0 || waitpid(child, nullptr, WNOHANG) != 0) return;  // reaped already, or now
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  } reaped{child};
  watch(child);
}

// Runs `body` in a child process in a process group of its own: should a
// terminal state there stop its job, it stops the child and nothing else.
// The child's failures show in the output and fail the test; so does an
// exception out of `body`.
void in_own_process_group(const std::function<void()>& body) {
  in_child(
      [&] {
        try {
          body();
        } catch (...) {  // never back into the test runner's copy in this process
          ADD_FAILURE() << "an exception ended the body";
          _exit(1);
        }
        _exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      [](pid_t child) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        ASSERT_FALSE(WIFSTOPPED(status)) << "the job stopped itself: it took itself to be in the background";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
      });
}

}  // namespace

TEST(TerminalState, raw_mode_passes_every_byte_as_typed_whatever_was_left_on) {
  in_own_process_group([] {
    PseudoTerminal tty;
    termios left = tty.modes();
    // Flags an earlier program may leave on (stty igncr, inlcr, istrip, iuclc),
    // and those on by default.
    left.c_iflag |= IGNCR | INLCR | ICRNL | ISTRIP | IXON | BRKINT;
    left.c_oflag |= OPOST | OCRNL;  // stty ocrnl: the screens' CR would be sent as LF
#ifdef IUCLC
    left.c_iflag |= IUCLC;
#endif
    left.c_iflag |= INPCK;
    tty.set_modes(left);
    left = tty.modes();  // as the terminal took them
    // Raw from the start, before the first read or frame, so that nothing
    // typed ahead is echoed.
    TerminalState state(tty.slave, tty.slave);
    // The control keys too: Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-S, Ctrl-Q and Ctrl-V
    // are keys, not signals, flow control or a quote.
    const std::string typed = "A\r\n\xD0\x96\x03\x1a\x1c\x13\x11\x16z";
    EXPECT_EQ(tty.typed_through(typed), typed);
    // Anything echoed would be at the far end before what is written after,
    // and what is written reaches it as written.
    ASSERT_EQ(write(tty.slave, "m\r\n", 3), 3);
    EXPECT_EQ(tty.typed_back("m\r\n"), "m\r\n");
    // What no test here can make happen shows in the modes alone: no
    // pseudo-terminal sends a break, and it would be no signal, nor checks
    // parity as a serial line does; Ctrl-V and Ctrl-O are keys on the BSDs
    // too, where IEXTEN takes them even a byte at a time; and a read that
    // another reader of the terminal (squarebox | less) beat to the bytes
    // waits for the next one instead of returning none, which would read as
    // the end of the input.
    const termios raw = tty.modes();
    EXPECT_EQ(raw.c_iflag & (BRKINT | INPCK), 0u);
    EXPECT_EQ(raw.c_lflag & IEXTEN, 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    state.restore();
    EXPECT_TRUE(same_modes(tty.modes(), left));
  });
}

TEST(TerminalState, a_terminal_that_is_not_the_controlling_one_gets_its_modes_back) {
  in_own_process_group([] {
    PseudoTerminal tty;  // not this process's controlling terminal, as under setsid
    const termios before = tty.modes();
    TerminalState state(tty.slave, tty.slave);
    ASSERT_TRUE(state.acquire_terminal());
    EXPECT_FALSE(same_modes(tty.modes(), before));
    state.restore();
    EXPECT_TRUE(same_modes(tty.modes(), before));
  });
}

TEST(TerminalState, a_resume_after_restore_leaves_the_modes_as_restored) {
  in_own_process_group([] {
    PseudoTerminal tty;
    const termios before = tty.modes();
    TerminalState state(tty.slave, tty.slave);
    ASSERT_TRUE(state.acquire_terminal());
    state.restore();
    state.reacquire_from_signal();  // a SIGCONT on its way when restore() ran
    EXPECT_TRUE(same_modes(tty.modes(), before));
    EXPECT_TRUE(state.acquire_terminal());
    EXPECT_TRUE(same_modes(tty.modes(), before));
  });
}

// A mode change the terminal refuses (EIO: it hung up) is not taken for
// done: the terminal is not taken, and no frame is drawn as if in raw mode.
TEST(TerminalState, a_terminal_that_refuses_raw_mode_is_not_taken) {
  for (const bool resumed : {false, true}) {
    SCOPED_TRACE(resumed ? "after a resume" : "after a stop");
    in_own_process_group([resumed] {
      PseudoTerminal tty;
      TerminalState state(tty.slave, tty.slave);
      state.restore_from_signal();  // as a stop does
      tty.hang_up();
      if (resumed) state.reacquire_from_signal();  // refused there too
      EXPECT_FALSE(state.acquire_terminal());
      state.restore();
    });
  }
}

namespace {
void some_handler(int) {}
}  // namespace

TEST(TerminalState, restore_puts_back_every_signal_disposition) {
  in_own_process_group([] {
    struct sigaction mine {};
    mine.sa_handler = some_handler;
    sigemptyset(&mine.sa_mask);
    mine.sa_flags = SA_RESTART;
    ASSERT_EQ(sigaction(SIGUSR2, &mine, nullptr), 0);
    ASSERT_EQ(sigaction(SIGCONT, &mine, nullptr), 0);
    struct sigaction before[NSIG] {};
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, nullptr, &before[sig]);
    {
      PseudoTerminal tty;
      TerminalState state(tty.slave, tty.slave);
      struct sigaction during {};
      sigaction(SIGUSR2, nullptr, &during);
      EXPECT_NE(during.sa_handler, some_handler);  // the state's own while it runs
      state.restore();
      // The caller's to change once the run is over: the state's end (a
      // restore() again) keeps the change.
      ASSERT_EQ(sigaction(SIGUSR1, &mine, &before[SIGUSR1]), 0);
      sigaction(SIGUSR1, nullptr, &before[SIGUSR1]);
    }
    for (int sig = 1; sig < NSIG; ++sig) {
      struct sigaction after {};
      sigaction(sig, nullptr, &after);
      EXPECT_EQ(after.sa_handler, before[sig].sa_handler) << "signal " << sig;
      // The C library adds flags of its own on the way in; these are the caller's.
      const auto callers = static_cast<int>(SA_RESTART | SA_SIGINFO | SA_NODEFER | SA_RESETHAND | SA_ONSTACK);
      EXPECT_EQ(after.sa_flags & callers, before[sig].sa_flags & callers) << "signal " << sig;
    }
  });
}

// A stop gives the terminal back; taking it again, with or without a
// SIGCONT that said so, means raw mode again and a redraw.
TEST(TerminalState, taking_the_terminal_back_after_a_stop_sets_raw_mode_and_asks_for_a_redraw) {
  in_own_process_group([] {
    PseudoTerminal tty;
    const termios before = tty.modes();
    TerminalState state(tty.slave, tty.slave);
    const termios raw = tty.modes();
    EXPECT_FALSE(state.consume_redraw_request());  // the first frame is drawn whole anyway
    state.restore_from_signal();                   // as a stop does
    EXPECT_TRUE(same_modes(tty.modes(), before));
    EXPECT_FALSE(state.consume_redraw_request());
    ASSERT_TRUE(state.acquire_terminal());
    EXPECT_TRUE(same_modes(tty.modes(), raw));
    EXPECT_TRUE(state.consume_redraw_request());
    state.restore();
  });
}

// Each stop gives the terminal back, whichever signal it is (a kill from
// another process in the foreground), and not only the first: the stop's
// own handler is there again once the job is continued.
TEST(TerminalState, every_stop_gives_the_terminal_back) {
  PseudoTerminal tty;
  const termios before = tty.modes();
  const int stops[] = {SIGTSTP, SIGTTIN, SIGTTOU, SIGTSTP};
  in_child(
      [&] {
        TerminalState state(tty.slave, tty.slave);  // not the controlling terminal: always in the foreground
        for (const int sig : stops) raise(sig);     // stops here until continued
        state.restore();
      },
      [&](pid_t job) {
        for (const int sig : stops) {
          SCOPED_TRACE(strsignal(sig));
          int status = 0;
          ASSERT_EQ(waitpid(job, &status, WUNTRACED), job);
          ASSERT_TRUE(WIFSTOPPED(status));
          EXPECT_TRUE(same_modes(tty.modes(), before));
          kill(job, SIGCONT);
        }
        int status = 0;
        ASSERT_EQ(waitpid(job, &status, 0), job);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      });
}

// A signal that ends the program writes the restore sequence, puts the
// modes back, and then ends it as the signal's default action would, so
// that the shell sees 128+n.
TEST(TerminalState, an_ending_signal_puts_the_terminal_back_and_ends_the_program_by_that_signal) {
  std::vector<int> signals = {SIGHUP, SIGTERM};
#ifdef SIGRTMIN  // not on macOS
  signals.push_back(SIGRTMIN);
#endif
  for (const int sig : signals) {
    SCOPED_TRACE(strsignal(sig));
    PseudoTerminal tty;
    const termios before = tty.modes();
    in_child(
        [&] {
          TerminalState state(tty.slave, tty.slave);
          state.set_restore_sequence("\x1b[?7h");
          raise(sig);
          _exit(1);  // went on
        },
        [&](pid_t job) {
          int status = 0;
          ASSERT_EQ(waitpid(job, &status, 0), job);
          ASSERT_TRUE(WIFSIGNALED(status)) << "ended with status " << WEXITSTATUS(status);
          EXPECT_EQ(WTERMSIG(status), sig);
          EXPECT_TRUE(same_modes(tty.modes(), before));
          EXPECT_EQ(tty.typed_back("\x1b[?7h"), "\x1b[?7h");
        });
  }
}

// A resize and a resume are the program's to see even where whoever
// started it ignored them: neither ends it, and both mean a redraw.
TEST(TerminalState, a_resize_or_a_resume_ignored_at_the_start_still_asks_for_a_redraw) {
  for (const int sig : {SIGWINCH, SIGCONT}) {
    SCOPED_TRACE(sig == SIGWINCH ? "SIGWINCH" : "SIGCONT");
    in_own_process_group([sig] {
      signal(sig, SIG_IGN);
      PseudoTerminal tty;
      TerminalState state(tty.slave, tty.slave);
      state.consume_redraw_request();  // none is due yet; clears any all the same
      raise(sig);
      EXPECT_TRUE(state.consume_redraw_request());
      EXPECT_FALSE(state.consume_redraw_request());  // once for each
      state.restore();
      struct sigaction after {};
      sigaction(sig, nullptr, &after);
      EXPECT_EQ(after.sa_handler, SIG_IGN);  // ignored again, as it was
    });
  }
}

namespace {

// A session on `tty` held as a shell holds one, for a forked leader: the
// terminal its controlling one, its own stops ignored (it hands the
// foreground around), and two pipes to hand it to a job and back.  Any
// failure ends the process with a status from 10 up.
struct ShellSession {
  explicit ShellSession(const PseudoTerminal& tty) {
    alarm(10);
    setsid();
    ctty = open(tty.path.c_str(), O_RDWR);
    signal(SIGTTOU, SIG_IGN);
    if (ctty < 0 || pipe(ready) != 0 || pipe(go) != 0) _exit(10);
  }
  // In the job: its own process group, then the leader's word that it is
  // in the foreground.
  void job_waits_for_the_foreground() const {
    alarm(10);
    setpgid(0, 0);
    job_waits();
  }
  // In the job: the leader's next word.
  void job_waits() const {
    char c;
    if (::read(go[0], &c, 1) != 1) _exit(11);
  }
  void job_is_ready() const {
    if (::write(ready[1], "r", 1) != 1) _exit(13);
  }
  // In the leader: `job` put in the foreground, then its word that it is ready.
  void hand_the_foreground_to(pid_t job) const {
    setpgid(job, job);
    tcsetpgrp(ctty, job);
    char c;
    if (::write(go[1], "g", 1) != 1 || ::read(ready[0], &c, 1) != 1) _exit(15);
  }
  void tell_the_job() const {
    if (::write(go[1], "g", 1) != 1) _exit(16);
  }
  int ctty = -1;
  int ready[2] = {-1, -1};
  int go[2] = {-1, -1};
};

}  // namespace

// A session of its own with the pseudo-terminal as its controlling terminal,
// as a shell runs a job: the session leader puts the job in the foreground,
// the job takes the terminal, the leader takes the foreground back, and the
// job calls restore() from the background.  Had it touched the terminal
// there, the terminal would stop it (SIGTTOU) instead of letting it end.
TEST(TerminalState, restore_from_the_background_leaves_the_terminal_alone_and_ends) {
  PseudoTerminal tty;
  const pid_t leader = fork();
  ASSERT_GE(leader, 0);
  if (leader == 0) {
    const ShellSession session(tty);
    const int ctty = session.ctty;
    const pid_t job = fork();
    if (job == 0) {
      session.job_waits_for_the_foreground();
      signal(SIGTTOU, SIG_DFL);
      TerminalState state(ctty, ctty);
      if (!state.acquire_terminal()) _exit(12);
      session.job_is_ready();
      session.job_waits();  // in the background now
      state.restore();
      _exit(0);
    }
    session.hand_the_foreground_to(job);
    tcsetpgrp(ctty, getpgrp());
    session.tell_the_job();
    int status = 0;
    waitpid(job, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      kill(job, SIGKILL);
      waitpid(job, &status, 0);
      _exit(1);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(leader, &status, 0), leader);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: stopped by the terminal; 2: killed; 10 and up: set-up";
}

// The same session, where the job holds the terminal and is then put in the
// background while it runs (a job that stopped takes itself there): its
// next frame, read, look for keys typed ahead or drain of the input stops
// it before it touches the terminal (with SIGSTOP where the terminal's own
// stops are ignored), and is done once the job is in the foreground again.  Continued in the
// background first (bg), it stops itself again each time.
TEST(TerminalState, whatever_touches_the_terminal_from_the_background_waits_for_the_foreground) {
  enum class Act : std::uint8_t { Frame, Read, Drain, LookAhead };
  struct Case {
    const char* what;
    Act act;
    bool stops_ignored;              // SIGTTOU and SIGTTIN, as a script's job control leaves them
    int bgs;                         // times continued in the background before fg
    bool keys_piped = false;         // the screens on the terminal, the keys from elsewhere
    bool screens_elsewhere = false;  // the keys from the terminal, the screens in a file
  };
  for (const Case& each : {Case{"a frame", Act::Frame, false, 0},
                           Case{"a read", Act::Read, false, 0},
                           Case{"a frame with the terminal's stops ignored", Act::Frame, true, 0},
                           Case{"a drain with the terminal's stops ignored", Act::Drain, true, 0},
                           Case{"a look for keys typed ahead with the stops ignored", Act::LookAhead, true, 0},
                           Case{"a read continued in the background twice", Act::Read, false, 2},
                           Case{"a frame with the stops ignored, continued in the background", Act::Frame, true, 1},
                           Case{"a frame whose keys come from a pipe", Act::Frame, false, 0, true},
                           Case{"a read whose screens go to a file", Act::Read, false, 0, false, true}}) {
    SCOPED_TRACE(each.what);
    const Act act = each.act;
    const bool stops_ignored = each.stops_ignored;
    const bool keys_piped = each.keys_piped;
    const bool screens_elsewhere = each.screens_elsewhere;
    PseudoTerminal tty;
    const pid_t leader = fork();
    ASSERT_GE(leader, 0);
    if (leader == 0) {
      const ShellSession session(tty);
      const int ctty = session.ctty;
      const pid_t job = fork();
      if (job == 0) {
        session.job_waits_for_the_foreground();
        signal(SIGTTOU, stops_ignored ? SIG_IGN : SIG_DFL);
        signal(SIGTTIN, stops_ignored ? SIG_IGN : SIG_DFL);
        TerminalState state(keys_piped ? -1 : ctty, screens_elsewhere ? -1 : ctty);
        console::posix::FdTerminal terminal(ctty, &state);
        console::posix::FdKeySource keys(ctty, console::KeyDecoder(), true, &state);
        session.job_is_ready();
        session.job_waits();  // in the background now
        try {
          if (act == Act::Frame) terminal.write("drawn");
          if (act == Act::Drain) keys.discard_pending();
          if (act == Act::LookAhead) keys.key_ready();
          for (; act == Act::Read || act == Act::LookAhead;) {
            const console::Key key = keys.next_key();
            if (key.type == console::Key::Type::Char) _exit(key.ch == 'k' ? 0 : 15);
          }
        } catch (const console::IoError&) {
          _exit(4);
        }
        _exit(0);
      }
      session.hand_the_foreground_to(job);
      termios shells{};
      tcgetattr(ctty, &shells);  // the job's
      tcsetpgrp(ctty, getpgrp());
      // As a shell puts its own modes back (a line editor's: a key at a
      // time, with output processing), which only the job's raw mode tells
      // apart from the job's.
      shells.c_oflag |= OPOST;
      tcsetattr(ctty, TCSANOW, &shells);
      // Typed ahead, for the look to find, and there before the job looks: a
      // read from the background with the stops ignored would fail (EIO).
      if (act == Act::LookAhead && (::write(tty.master, "k", 1) != 1 ||
                                    console::posix::wait_readable(ctty, -1, 5000) != console::KeyLoop::Waited::Input))
        _exit(18);
      session.tell_the_job();
      // As the terminal stops a job that draws from the background, so that
      // the shell says why: SIGSTOP only where that stop is ignored.
      const int own_stop = stops_ignored ? SIGSTOP : SIGTTOU;
      int status = 0;
      for (int stops = 0; stops <= each.bgs; ++stops) {
        if (stops > 0) kill(job, SIGCONT);  // bg
        if (waitpid(job, &status, WUNTRACED) != job) _exit(19);
        if (!WIFSTOPPED(status)) _exit(1);  // the job went on in the background
        if (WSTOPSIG(status) != own_stop) _exit(3);
        termios now{};
        tcgetattr(ctty, &now);
        if (!same_modes(now, shells)) _exit(5);  // changed from the background
      }
      tcsetpgrp(ctty, job);  // fg
      kill(job, SIGCONT);
      if (act == Act::Read && ::write(tty.master, "k", 1) != 1) _exit(18);
      waitpid(job, &status, 0);
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(leader, &status, 0), leader);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: it went on in the background; 2: killed; 3: stopped by another signal; "
           "4: refused the terminal; 5: modes changed from the background; 10 and up: set-up";
    if (act == Act::Frame) {
      EXPECT_EQ(tty.typed_back("drawn"), "drawn");
    }
  }
}

// A job whose process group is orphaned (its parent left the session) is
// one that no shell can bring back, and the terminal's stop signals leave
// it running: from the background it is refused the terminal at once
// instead of trying to stop itself for ever.
TEST(TerminalState, a_job_that_cannot_be_stopped_is_refused_the_terminal_from_the_background) {
  for (const bool read : {false, true}) {
    SCOPED_TRACE(read ? "a read" : "a frame");
    PseudoTerminal tty;
    const pid_t keeper = fork();
    ASSERT_GE(keeper, 0);
    if (keeper == 0) {
      alarm(15);
#ifdef __linux__
      // The job, once orphaned, is this process's to reap: outside the
      // session.  Elsewhere init takes it and reaps it.
      prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
      const pid_t leader = fork();
      if (leader == 0) {
        const ShellSession session(tty);
        const int ctty = session.ctty;
        int job_pid[2], outcome[2];
        if (pipe(job_pid) != 0 || pipe(outcome) != 0) _exit(10);
        const pid_t middle = fork();
        if (middle == 0) {  // leaves at once, so that the job's parent is outside the session
          const pid_t job = fork();
          if (job == 0) {
            session.job_waits_for_the_foreground();
            signal(SIGTTOU, SIG_DFL);
            TerminalState state(ctty, ctty);
            console::posix::FdTerminal terminal(ctty, &state);
            console::posix::FdKeySource keys(ctty, console::KeyDecoder(), true, &state);
            session.job_is_ready();
            session.job_waits();  // in the background now
            char result = 'w';
            try {
              if (read)
                keys.next_key();
              else
                terminal.write("x");
            } catch (const console::IoError&) {
              result = 'e';
            }
            if (::write(outcome[1], &result, 1) != 1) _exit(14);
            _exit(0);
          }
          setpgid(job, job);
          _exit(::write(job_pid[1], &job, sizeof job) == sizeof job ? 0 : 15);
        }
        pid_t job = 0;
        if (::read(job_pid[0], &job, sizeof job) != sizeof job) _exit(17);
        waitpid(middle, nullptr, 0);  // gone: the job's group is orphaned now
        session.hand_the_foreground_to(job);
        tcsetpgrp(ctty, getpgrp());
        session.tell_the_job();
        char c;
        close(outcome[1]);  // the job's is the last: its end is the end of the pipe
        // A job still at it is ended by the alarm, and the test fails (2).
        _exit(::read(outcome[0], &c, 1) == 1 && c == 'e' ? 0 : 3);
      }
      int status = 0;
      waitpid(leader, &status, 0);
      while (wait(nullptr) > 0) {
      }  // the job, and the process that left
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(keeper, &status, 0), keeper);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "3: it wrote or read from the background; 2: killed (it kept trying); 10 and up: set-up";
  }
}

// A resize or a resume that comes after the key source last asked for a
// redraw, but before its wait begins, still ends that wait: the handler
// leaves a wake-up that the wait sees, whenever it begins.
TEST(TerminalState, a_resize_or_resume_just_before_the_wait_for_keys_wakes_it) {
  PseudoTerminal tty;  // nothing is ever typed on it
  for (const int sig : {SIGWINCH, SIGCONT}) {
    SCOPED_TRACE(strsignal(sig));
    TerminalState state(-1, -1);
    ASSERT_FALSE(state.consume_redraw_request());  // as the key source asks before it waits
    raise(sig);                                    // handled before the wait begins
    EXPECT_EQ(console::posix::wait_readable(tty.slave, state.wakeup_fd(), 5000), console::KeyLoop::Waited::Woken);
    EXPECT_TRUE(state.consume_redraw_request());
  }
}

// With every descriptor up to FD_SETSIZE taken (inherited ones: a shell
// with a raised limit, a service manager), the self-pipe and the keys'
// pipe are past it: the keys are read all the same.
TEST(TerminalState, keys_are_read_with_every_descriptor_below_fd_setsize_taken) {
  in_own_process_group([] {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlim_t wanted = FD_SETSIZE + 16;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
      GTEST_SKIP() << "the limit of descriptors is too low";
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) limit.rlim_cur = wanted;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    for (int fd = open("/dev/null", O_RDONLY); fd >= 0 && fd < FD_SETSIZE - 1; fd = open("/dev/null", O_RDONLY)) {
    }
    TerminalState state(-1, -1);
    int keys_pipe[2];
    ASSERT_EQ(pipe(keys_pipe), 0);
    ASSERT_GE(keys_pipe[0], FD_SETSIZE);
    console::posix::FdKeySource keys(keys_pipe[0], console::KeyDecoder(), false, &state);
#ifdef __linux__
    // poll() watches the self-pipe there too: a resize's wake-up ends a wait.
    raise(SIGWINCH);
    EXPECT_EQ(keys.next_key(), console::Key::of(console::Key::Type::Redraw));
    EXPECT_EQ(keys.next_key(), console::Key::of(console::Key::Type::Wakeup));
#endif
    ASSERT_EQ(write(keys_pipe[1], "a", 1), 1);
    close(keys_pipe[1]);
    EXPECT_EQ(keys.next_key(), console::Key::character('a'));
    EXPECT_EQ(keys.next_key(), console::Key::of(console::Key::Type::StreamEnded));
    state.restore();
  });  // the child's descriptors end with it
}

// A lone Esc typed while resizes keep coming (a window's edge dragged) is
// the Esc key: the 40 ms count from the Esc, not from each wake-up.
TEST(TerminalState, a_lone_esc_is_a_key_while_resizes_keep_coming) {
  in_own_process_group([] {
    PseudoTerminal tty;
    TerminalState state(tty.slave, tty.slave);
    console::posix::FdKeySource keys(tty.slave, console::KeyDecoder(), true, &state);
    tty.type("\x1b");
    std::atomic<bool> taken{false};
    // Should the Esc still be pending after five seconds, "9" follows it,
    // and the two make Alt+9.
    std::thread typist([&] {
      for (int i = 0; i < 500 && !taken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!taken) tty.type("9");
    });
    console::Key key;
    {
      const console::posix::testing::SignalStorm storm(SIGWINCH, std::chrono::milliseconds(5));
      do key = keys.next_key();
      while (key.type == console::Key::Type::Wakeup || key.type == console::Key::Type::Redraw);
    }
    taken = true;
    typist.join();
    EXPECT_EQ(key, console::Key::of(console::Key::Type::Escape));
    state.restore();
  });
}

// The wake-ups that resizes leave are taken by the wait they end: the next
// wait waits again instead of waking at once, for ever (a busy loop).  More
// resizes between two waits than the self-pipe holds (a drawing held up by
// a slow terminal while a window's edge is dragged) never block the handler.
TEST(TerminalState, the_wake_ups_before_a_wait_end_that_wait_only) {
  const auto pipe_room = [](const TerminalState& state) {
#ifdef F_GETPIPE_SZ
    return fcntl(state.wakeup_fd(), F_GETPIPE_SZ);
#else
    (void)state;
    return 1 << 17;  // more than a pipe holds elsewhere
#endif
  };
  for (const bool more_than_it_holds : {false, true}) {
    SCOPED_TRACE(more_than_it_holds ? "more resizes than the pipe holds" : "two resizes");
    in_own_process_group([&] {
      TerminalState state(-1, -1);
      int keys_pipe[2];
      ASSERT_EQ(pipe(keys_pipe), 0);
      console::posix::FdKeySource keys(keys_pipe[0], console::KeyDecoder(), false, &state);
      const int room = pipe_room(state);
      ASSERT_GT(room, 0);
      const int resizes = more_than_it_holds ? room + 1 : 2;  // a byte each
      for (int i = 0; i < resizes; ++i) raise(SIGWINCH);
      EXPECT_EQ(keys.next_key(), console::Key::of(console::Key::Type::Redraw));
      EXPECT_EQ(keys.next_key(), console::Key::of(console::Key::Type::Wakeup));
      EXPECT_EQ(console::posix::wait_readable(keys_pipe[0], state.wakeup_fd(), 0), console::KeyLoop::Waited::TimedOut);
      close(keys_pipe[0]);
      close(keys_pipe[1]);
      state.restore();
    });
  }
}

// A mode change that a signal cuts short (EINTR: from the background, the
// terminal's SIGTTOU, whose handler stops the job until it is in the
// foreground again) is made again; a refusal (EIO) is not.
TEST(TerminalModes, a_mode_change_cut_short_by_a_signal_is_made_again) {
  PseudoTerminal tty;
  const termios before = tty.modes();
  console::posix::TerminalModes modes(tty.slave, true);
  {
    console::posix::testing::ScriptedCalls calls;
    calls.tcsetattrs = {EINTR};
    EXPECT_TRUE(modes.make_raw());
    EXPECT_TRUE(modes.raw());
  }
  EXPECT_FALSE(same_modes(tty.modes(), before));
  {
    console::posix::testing::ScriptedCalls calls;
    calls.tcsetattrs = {EINTR, EINTR};
    EXPECT_TRUE(modes.put_back(TCSADRAIN));
    EXPECT_FALSE(modes.raw());
  }
  EXPECT_TRUE(same_modes(tty.modes(), before));
  console::posix::testing::ScriptedCalls calls;
  calls.tcsetattrs = {EIO};
  EXPECT_FALSE(modes.make_raw());
  EXPECT_FALSE(modes.raw());
  EXPECT_TRUE(same_modes(tty.modes(), before));
}

// What a signal writes first: the sequence last set, whole, and at most
// its first 64 bytes; nothing once it is set empty.
TEST(RestoreSequence, a_signal_writes_the_sequence_last_set_and_at_most_64_bytes) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  const auto written = [&](const console::posix::RestoreSequence& sequence) {
    sequence.write_to(fds[1]);
    char buffer[128];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  };
  console::posix::RestoreSequence sequence;
  EXPECT_EQ(written(sequence), "");
  sequence.set("\x1b[?7h\x1b[?25h");
  EXPECT_EQ(written(sequence), "\x1b[?7h\x1b[?25h");
  sequence.set("\x1b[?7h");
  EXPECT_EQ(written(sequence), "\x1b[?7h");
  sequence.set(std::string(64, 'a') + "b");
  EXPECT_EQ(written(sequence), std::string(64, 'a'));
  sequence.set("");
  EXPECT_EQ(written(sequence), "");
  close(fds[0]);
  close(fds[1]);
}

namespace {

// What a signal would write each time set() is stopped by a fault on a page
// that its bytes go to; the page is then made writable, and set() goes on.
struct Fault {
  const console::posix::RestoreSequence* sequence;
  int out;
  char* pages;
  std::size_t page_size;
};
Fault g_fault{};

void on_fault(int, siginfo_t* info, void*) {
  char* at = static_cast<char*>(info->si_addr);
  if (at < g_fault.pages || at >= g_fault.pages + 2 * g_fault.page_size) {
    signal(SIGSEGV, SIG_DFL);  // a fault of its own: the test crashes
    return;
  }
  g_fault.sequence->write_to(g_fault.out);
  char* page = g_fault.pages + (at < g_fault.pages + g_fault.page_size ? 0 : g_fault.page_size);
  mprotect(page, g_fault.page_size, PROT_READ | PROT_WRITE);
}

}  // namespace

// A signal that comes while a new sequence is being set writes the old one
// or the new one, whole, never a mix of the two.  Here the signals are
// faults on two read-only pages that the sequence lies across, each
// stopping set() part of the way through; the first of its buffers is
// split between them at every place the sequence's alignment allows, for
// copies of two sizes, so that one split falls between two of the copy's
// own stores.
TEST(RestoreSequence, a_signal_while_a_sequence_is_set_writes_the_old_or_the_new_one_whole) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* memory = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  char* pages = static_cast<char*>(memory);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  struct Cleanup {  // however the test ends
    void* memory;
    std::size_t size;
    int fds[2];
    ~Cleanup() {
      munmap(memory, size);
      close(fds[0]);
      close(fds[1]);
    }
  } cleanup{memory, 2 * page, {fds[0], fds[1]}};
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  struct sigaction fault {
  }, previous{};
  fault.sa_sigaction = on_fault;
  fault.sa_flags = SA_SIGINFO;
  sigemptyset(&fault.sa_mask);
  char buffer[4096];
  constexpr std::size_t kAlignment = alignof(console::posix::RestoreSequence);
  for (const std::size_t size : {std::size_t{40}, std::size_t{64}}) {
    const std::string old_bytes(size, 'o'), new_bytes(size, 'n');
    for (std::size_t split = kAlignment; split < size; split += kAlignment) {
      SCOPED_TRACE(std::to_string(size) + " bytes, " + std::to_string(split) + " on the first page");
      ASSERT_EQ(mprotect(pages, 2 * page, PROT_READ | PROT_WRITE), 0);
      auto* sequence = new (pages + page - split) console::posix::RestoreSequence;
      sequence->set(std::string(size, 'x'));
      sequence->set(old_bytes);  // in the buffer across the pages
      g_fault = {sequence, fds[1], pages, page};
      ASSERT_EQ(sigaction(SIGSEGV, &fault, &previous), 0);
      const bool read_only = mprotect(pages, 2 * page, PROT_READ) == 0;
      if (read_only) sequence->set(new_bytes);
      sigaction(SIGSEGV, &previous, nullptr);
      ASSERT_TRUE(read_only);
      std::string during;
      for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        during.append(buffer, static_cast<std::size_t>(n));
      ASSERT_FALSE(during.empty()) << "set() was never stopped";
      for (std::size_t at = 0; at < during.size(); at += size) {
        const std::string written = during.substr(at, size);
        EXPECT_TRUE(written == old_bytes || written == new_bytes) << written;
      }
    }
  }
}
