#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/locale_encoding.hpp"
#include "console/program.hpp"
#include "console/standard_streams.hpp"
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

std::string error_reason(int error) { return std::strerror(error); }

}  // namespace

int run(const Program& program, const char* name) {
  std::setlocale(LC_CTYPE, "");
  const bool input_terminal = isatty(STDIN_FILENO) == 1;
  const DisplayChoice choice = choose_displays({input_terminal, isatty(STDOUT_FILENO) == 1, dumb_terminal()});
  const Encoding encoding = locale_encoding();

  int screen_fd = -1;  // where the screens are drawn, if anywhere
  bool screen_opened = false;
  if (choice.screens == ScreenPlace::StandardOutput) {
    screen_fd = STDOUT_FILENO;
  } else if (choice.screens == ScreenPlace::KeyboardTerminal) {
    screen_fd = open_keyboard_terminal(STDIN_FILENO);
    screen_opened = screen_fd >= 0;
  }

  RunOutcome outcome;
  {
    TerminalState state(input_terminal ? STDIN_FILENO : -1, screen_fd);
    FdKeySource keys(STDIN_FILENO, encoding.decoder(), input_terminal, &state);
    std::optional<FdTerminal> terminal;
    std::optional<TerminalDisplay> screens;
    FdSink standard_output(STDOUT_FILENO);
    std::optional<TextDumpDisplay> dump;
    if (screen_fd >= 0) screens.emplace(terminal.emplace(screen_fd, &state), encoding);
    if (choice.text_dump) dump.emplace(standard_output);
    outcome = run_on_displays(program, keys, screens ? &*screens : nullptr, dump ? &*dump : nullptr);
    state.restore();
  }
  if (screen_opened) ::close(screen_fd);
  return report_outcome(outcome, name, error_reason);
}

}  // namespace console
