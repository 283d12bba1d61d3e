#include "console/windows/pipe_key_source.hpp"

namespace console::windows {

// ==== Keys from a pipe or a file ====

// A pipe tells whether bytes wait; a file always has them, or its end; a
// pipe whose writer has gone has its end.  Anything else (a FIFO under
// wine, a device) cannot be asked.
PipeKeySource::Bytes PipeKeySource::bytes_waiting() const {
  DWORD available = 0;
  if (PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr) != 0)
    return available > 0 ? Bytes::Waiting : Bytes::None;
  if (GetLastError() == ERROR_BROKEN_PIPE || GetFileType(input_) == FILE_TYPE_DISK) return Bytes::Waiting;
  return Bytes::Unknown;
}

KeyLoop::Read PipeKeySource::read_input() {
  if (at_end_) return Read::Ended;
  return bytes_waiting() == Bytes::Waiting ? read_bytes() : Read::None;
}

// The loop gives a pipe no time limit (only its bytes decide), so the read
// itself waits; the end it may find is taken next.
KeyLoop::Waited PipeKeySource::wait_input(int) {
  at_end_ = read_bytes() == Read::Ended;
  return Waited::Input;
}

KeyLoop::Read PipeKeySource::read_bytes() {
  char buffer[4096];
  DWORD n = 0;
  // The writer of a pipe closing its end is the pipe's end of file; a
  // failed read has set n to 0.
  if (ReadFile(input_, buffer, sizeof buffer, &n, nullptr) == 0 && GetLastError() != ERROR_BROKEN_PIPE)
    throw_last_error("read error");
  if (n == 0) {
    decoder_.feed(mark_.held());
    return Read::Ended;
  }
  decoder_.feed(mark_.after_mark({buffer, n}));
  return Read::Some;
}

}  // namespace console::windows
