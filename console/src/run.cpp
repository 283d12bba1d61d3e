#include <unistd.h>

#include <clocale>
#include <memory>

#include "console/console.hpp"
#include "console/terminal.hpp"

namespace console {

int run(void (*program)(Console&)) {
  std::setlocale(LC_CTYPE, "");
  const bool input_terminal = isatty(STDIN_FILENO) == 1;
  const bool output_terminal = isatty(STDOUT_FILENO) == 1;
  const Encoding encoding = Encoding::from_locale();

  TerminalSession session(input_terminal ? STDIN_FILENO : -1);
  FdKeySource keys(STDIN_FILENO, encoding.decoder(), input_terminal);
  std::unique_ptr<Display> display;
  if (output_terminal)
    display = std::make_unique<TerminalDisplay>(STDOUT_FILENO, encoding);
  else
    display = std::make_unique<TextDumpDisplay>(STDOUT_FILENO);

  Console con(keys, *display);
  int status = 0;
  try {
    program(con);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  display->finish(con.screen());
  session.restore();
  return status;
}

}  // namespace console
