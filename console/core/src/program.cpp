#include "console/program.hpp"

#include "console/io_error.hpp"

namespace console {

int run_program(const Program& program, KeySource& keys, Display& display) {
  Console con(keys, display);
  int status = 0;
  try {
    program(con);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (const IoError&) {
    try {
      display.finish(con.screen());  // after a read error the screen still goes back in order
    } catch (const IoError&) {
      // the output failed as well; the first error is the one to report
    }
    throw;
  }
  display.finish(con.screen());
  return status;
}

}  // namespace console
