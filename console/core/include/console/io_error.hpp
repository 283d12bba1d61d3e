// A read or a write that failed: the run ends with one line on standard
// error and status 1, after the terminal is put back.  A std::exception,
// so that what catches every failure (the benchmark) catches this one too.
#pragma once

#include <stdexcept>
#include <string>

namespace console {

class IoError : public std::runtime_error {
 public:
  IoError(const char* what_failed, int error_number, const char* why = nullptr)
      : std::runtime_error(why != nullptr ? std::string(what_failed) + ": " + why
                                          : std::string(what_failed) + ": error " + std::to_string(error_number)),
        kind(what_failed),
        error(error_number),
        reason(why) {}

  const char* kind;    // "read error" or "write error"
  int error;           // the back end's own error number: errno, or GetLastError() on Windows
  const char* reason;  // what is wrong, where no error number says it
};

}  // namespace console
