// Where a display's bytes go: a file descriptor, a Windows handle, a test's
// string.
#pragma once

#include <string_view>

namespace console {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of `bytes`; throws IoError when the output fails.
  virtual void write(std::string_view bytes) = 0;
};

}  // namespace console
