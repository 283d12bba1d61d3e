// A read or a write that failed: the run ends with one line on standard
// error and status 1, after the terminal is put back.
#pragma once

namespace console {

struct IoError {
  const char* what;  // "read error" or "write error"
  int error;         // the back end's own error number: errno, or GetLastError() on Windows
  const char* reason = nullptr;  // what is wrong, where no error number says it
};

}  // namespace console
