// The bytes that put the screen back, kept where a signal handler can
// write them: two buffers, the handlers seeing either the old sequence or
// the new one, whole.
#pragma once

#include <signal.h>

#include <string_view>

namespace console::posix {

class RestoreSequence {
 public:
  // At most 64 bytes are kept.
  void set(std::string_view bytes);
  // Async-signal-safe.  To -1, or of no bytes, it writes nothing.
  void write_to(int fd) const;

 private:
  char bytes_[2][64]{};
  volatile sig_atomic_t length_[2]{};
  volatile sig_atomic_t current_ = 0;
};

}  // namespace console::posix
