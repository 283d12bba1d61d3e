#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <utility>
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

// A standard descriptor closed at the start (squarebox >&-) is held by
// /dev/null opened the other way round: no file the program opens takes its
// number, and a write to it (or a read) still fails with EBADF.
void hold_closed_standard_descriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number, which is fd: the ones below it are open or held.
    const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held > fd) {
      dup2(held, fd);
      ::close(held);
    }
  }
}

}  // namespace

int run(const Program& program, const char* name) {
  hold_closed_standard_descriptors();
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
    KeyDecoder decoder = encoding.decoder();
    if (!input_terminal) decoder.take_byte_order_mark();  // keys from a file or a pipe
    FdKeySource keys(STDIN_FILENO, std::move(decoder), input_terminal, &state);
    std::optional<FdTerminal> terminal;
    std::optional<TerminalDisplay> screens;
    FdSink standard_output(STDOUT_FILENO);
    std::optional<TextDumpDisplay> dump;
    if (screen_fd >= 0) screens.emplace(terminal.emplace(screen_fd, &state), encoding);
    // On a terminal (a dumb one) the dump is read as it comes.
    if (choice.text_dump) dump.emplace(standard_output, isatty(STDOUT_FILENO) == 1);
    outcome = run_on_displays(program, keys, screens ? &*screens : nullptr, dump ? &*dump : nullptr);
    state.restore();
  }
  if (screen_opened) ::close(screen_fd);
  return report_outcome(outcome, name, error_reason);
}

}  // namespace console
