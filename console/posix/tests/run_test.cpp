// run_as_main() on the standard descriptors, in a child process with a
// session and a controlling terminal of its own: where the screens go
// while standard output is a file.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/program.hpp"
#include "pseudo_terminal.hpp"

using console::posix::testing::PseudoTerminal;

namespace {

// What the far end of `tty` reads up to `marker`, written after all else.
std::string read_up_to(const PseudoTerminal& tty, std::string_view marker) {
  std::string got;
  while (got.size() < marker.size() || got.compare(got.size() - marker.size(), marker.size(), marker) != 0) {
    const std::string more = console::posix::testing::read_until(tty.master, 1, std::chrono::seconds(5));
    if (more.empty()) break;
    got += more;
  }
  return got.size() >= marker.size() ? got.substr(0, got.size() - marker.size()) : "(no marker) " + got;
}

std::vector<int> open_descriptors() {
  std::vector<int> open;
  for (int fd = 0; fd < 256; ++fd)
    if (fcntl(fd, F_GETFD) != -1) open.push_back(fd);
  return open;
}

}  // namespace

// The screens go to the controlling terminal (/dev/tty) when the keys come
// from it; keys from another terminal (squarebox < /dev/pts/5 > file) draw
// nothing on the controlling one, which may be another user's session.
// Whatever the run opened is closed when it returns.
TEST(RunAsMain, with_output_to_a_file_screens_go_to_the_controlling_terminal_only_when_it_has_the_keys) {
  for (const bool keys_from_it : {true, false}) {
    SCOPED_TRACE(keys_from_it ? "keys from the controlling terminal" : "keys from another terminal");
    PseudoTerminal controlling, other;
    controlling.make_raw();
    other.make_raw();
    (keys_from_it ? controlling : other).type("k");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(10);
      setsid();
      const int ctty = ::open(controlling.path.c_str(), O_RDWR);  // the session's controlling terminal now
      const int keys = keys_from_it ? ctty : ::open(other.path.c_str(), O_RDWR | O_NOCTTY);
      const int file = ::open("/dev/null", O_WRONLY);
      if (ctty < 0 || keys < 0 || file < 0 || dup2(keys, STDIN_FILENO) < 0 || dup2(file, STDOUT_FILENO) < 0) _exit(10);
      // QEMU's user mode does not answer TIOCGSID: it cannot tell which
      // terminal is the controlling one.
      if (tcgetsid(ctty) != getsid(0)) _exit(12);
      for (const int fd : {ctty, keys, file}) close(fd);  // the terminal stays the controlling one
      setenv("TERM", "xterm", 1);
      const std::vector<int> before = open_descriptors();
      const int status = console::run_as_main([](console::Console& console) { console.wait_key(); }, "run_test");
      if (open_descriptors() != before) _exit(11);
      _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 12) GTEST_SKIP() << "this system does not say which session a terminal belongs to";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "10: set-up; 11: a descriptor left open";
    constexpr std::string_view kMarker = "\x01marker";
    ASSERT_EQ(::write(controlling.slave, kMarker.data(), kMarker.size()), static_cast<ssize_t>(kMarker.size()));
    const std::string drawn = read_up_to(controlling, kMarker);
    if (keys_from_it)
      EXPECT_NE(drawn.find("\x1b[H\x1b[2J"), std::string::npos) << drawn;
    else
      EXPECT_EQ(drawn, "");
  }
}
