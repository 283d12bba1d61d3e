// Keys from the Windows console's input buffer.
#pragma once

#include <optional>
#include <vector>

#include "console/key_loop.hpp"
#include "console/screen_diff.hpp"
#include "console/windows/console_keys.hpp"
#include "console/windows/win32.hpp"

namespace console::windows {

// The console's input buffer and the window the screens are drawn in, as
// the key source reads them: the Win32 calls on the real console, or a
// stand-in in the tests, which can send what wine's console never does.
class ConsoleInputRecords {
 public:
  virtual ~ConsoleInputRecords() = default;
  // Reads up to `size` records, waiting for one at least.  Throws IoError.
  virtual DWORD read(INPUT_RECORD* records, DWORD size) = 0;
  // How many records wait in the buffer now.
  virtual DWORD waiting() = 0;
  // The size of the window (not of its buffer); none where no screens are drawn.
  virtual std::optional<TerminalSize> window() = 0;
  // At the end of a run: drops what still comes of a paste on its way.
  virtual void drain() = 0;
};

class Win32InputRecords : public ConsoleInputRecords {
 public:
  Win32InputRecords(HANDLE input, HANDLE window) : input_(input), window_(window) {}
  DWORD read(INPUT_RECORD* records, DWORD size) override;
  DWORD waiting() override;
  std::optional<TerminalSize> window() override;
  void drain() override;

 private:
  HANDLE input_;
  HANDLE window_;
};

// Keys from the console's input buffer; its window, where the screens are
// drawn, is watched for a change of its size.
class ConsoleKeySource : public KeyLoop {
 public:
  explicit ConsoleKeySource(ConsoleInputRecords& console) : KeyLoop(Timing::Keyboard), console_(console) {}

 private:
  KeyParser& parser() override { return mapper_; }
  // The records already in the buffer (ReadConsoleInputW does not wait
  // while there are some).
  Read read_input() override;
  // Waits in ReadConsoleInputW, and reads what it gives.
  Waited wait_input(int timeout_ms) override;
  void drop_input() override;
  // Reads the records waiting, or waits for one, and maps them.
  void read_records();
  // Whether the window's size changed since the last look: then a Redraw
  // is the next key.
  bool window_resized();

  ConsoleInputRecords& console_;
  std::optional<TerminalSize> window_;
  // Many records a read: each read costs much under wine (a 1 MB paste,
  // read 64 records at a time, takes a minute there; 4096 at a time, two
  // seconds).
  std::vector<INPUT_RECORD> records_ = std::vector<INPUT_RECORD>(4096);
  ConsoleKeyMapper mapper_;
};

}  // namespace console::windows
