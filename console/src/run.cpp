#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/program.hpp"
#include "console/terminal.hpp"

namespace console {
namespace {

// The controlling terminal, when it is the terminal the keys come from: the
// screens are drawn there while standard output goes to a file.  -1 if none.
int open_keyboard_terminal(int input_fd) {
  if (tcgetsid(input_fd) != getsid(0)) return -1;  // the keys come from another terminal
  return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

bool dumb_terminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

}  // namespace

int run(const Program& program, const char* name) {
  std::setlocale(LC_CTYPE, "");
  const bool input_terminal = isatty(STDIN_FILENO) == 1;
  const bool output_terminal = isatty(STDOUT_FILENO) == 1;
  const bool dumb = dumb_terminal();  // no escape sequences at all
  const Encoding encoding = Encoding::from_locale();

  int screen_fd = -1;  // where the screens are drawn, if anywhere
  bool screen_opened = false;
  if (!dumb && output_terminal) {
    screen_fd = STDOUT_FILENO;
  } else if (!dumb && input_terminal) {
    screen_fd = open_keyboard_terminal(STDIN_FILENO);
    screen_opened = screen_fd >= 0;
  }

  int status = 0;
  std::optional<IoError> failure;
  {
    TerminalState state(input_terminal ? STDIN_FILENO : -1, screen_fd);
    FdKeySource keys(STDIN_FILENO, encoding.decoder(), input_terminal, &state);
    std::optional<TerminalDisplay> terminal;
    std::optional<TextDumpDisplay> dump;
    std::optional<BothDisplays> both;
    if (screen_fd >= 0) terminal.emplace(screen_fd, encoding, &state);
    if (!output_terminal || dumb) dump.emplace(STDOUT_FILENO);
    Display& display = terminal && dump ? both.emplace(*terminal, *dump)
                       : terminal       ? static_cast<Display&>(*terminal)
                                        : *dump;
    try {
      status = run_program(program, keys, display);
      // What was typed or pasted into the program and is still pending is
      // the program's: none of it reaches the shell.
      keys.discard_pending();
    } catch (const IoError& error) {
      failure = error;
    }
    state.restore();
  }
  if (screen_opened) ::close(screen_fd);
  if (failure) {
    std::fprintf(stderr, "%s: %s: %s\n", name, failure->what, std::strerror(failure->error));
    return 1;
  }
  return status;
}

}  // namespace console
