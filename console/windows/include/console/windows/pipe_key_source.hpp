// Keys from a pipe or a file on Windows.
#pragma once

#include <cstdint>

#include "console/byte_order_mark.hpp"
#include "console/key_loop.hpp"
#include "console/keys.hpp"
#include "console/windows/win32.hpp"

namespace console::windows {

// Keys from a pipe or a file, as UTF-8 bytes through the byte order mark's
// rule and the key decoder.
class PipeKeySource : public KeyLoop {
 public:
  explicit PipeKeySource(HANDLE input) : KeyLoop(Timing::BytesOnly), input_(input) {}

 private:
  KeyParser& parser() override { return decoder_; }
  enum class Bytes : std::uint8_t { Waiting, None, Unknown };
  Bytes bytes_waiting() const;
  // What a pipe holds, or the next bytes of a file.
  Read read_input() override;
  // In ReadFile, taking in what it gives.
  Waited wait_input(int timeout_ms) override;
  // Reads once, waiting for bytes where there are none.
  Read read_bytes();

  HANDLE input_;
  bool at_end_ = false;  // a read in the wait found the end
  ByteOrderMark mark_{true};
  KeyDecoder decoder_;
};

}  // namespace console::windows
