#include "console/posix/restore_sequence.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace console::posix {

void RestoreSequence::set(std::string_view bytes) {
  const int next = 1 - current_;
  const std::size_t n = std::min(bytes.size(), sizeof bytes_[next]);
  if (n > 0) std::memcpy(bytes_[next], bytes.data(), n);  // an empty view may hold no pointer
  length_[next] = static_cast<sig_atomic_t>(n);
  current_ = next;
}

void RestoreSequence::write_to(int fd) const {
  const int i = current_;
  const ssize_t ignored =
      ::write(fd, bytes_[i], static_cast<std::size_t>(length_[i]));  // a signal's last word: nothing to do if it fails
  (void)ignored;
}

}  // namespace console::posix
