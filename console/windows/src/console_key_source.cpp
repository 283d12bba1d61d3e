#include "console/windows/console_key_source.hpp"

#include <chrono>

#include "console/input_drain.hpp"
#include "console/windows/win32_console.hpp"

namespace console::windows {

// ==== Keys from the console ====

// With no record waiting, the window is looked at: a frame may follow,
// drawn for the window as it is now.
KeyLoop::Read ConsoleKeySource::read_input() {
  if (console_.waiting() == 0) return window_resized() ? Read::Some : Read::None;
  read_records();
  return Read::Some;
}

KeyLoop::Waited ConsoleKeySource::wait_input(int) {
  read_records();
  return Waited::Input;
}

DWORD Win32InputRecords::read(INPUT_RECORD* records, DWORD size) {
  DWORD count = 0;
  if (ReadConsoleInputW(input_, records, size, &count) == 0) throw_last_error("read error");
  return count;
}

DWORD Win32InputRecords::waiting() {
  DWORD count = 0;
  return GetNumberOfConsoleInputEvents(input_, &count) == 0 ? 0 : count;
}

std::optional<TerminalSize> Win32InputRecords::window() { return window_size(window_); }

void ConsoleKeySource::read_records() {
  const DWORD count = console_.read(records_.data(), static_cast<DWORD>(records_.size()));
  for (DWORD i = 0; i < count; ++i) {
    const INPUT_RECORD& r = records_[i];
    if (r.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
      mapper_.key_event({k.bKeyDown != 0,
                         k.wRepeatCount,
                         k.wVirtualKeyCode,
                         static_cast<char16_t>(k.uChar.UnicodeChar),
                         k.dwControlKeyState});
    } else if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      mapper_.resized();
    }
  }
  // A read with room to spare took every record waiting; a full one may
  // have cut a paste in two.
  if (count < records_.size()) mapper_.end_of_waiting_records();
}

// conhost reports a change of the buffer's size only (9001 rows by
// default), not of the window's: the window is looked at before each frame.
bool ConsoleKeySource::window_resized() {
  const std::optional<TerminalSize> now = console_.window();
  if (!now) return false;
  const bool changed = window_ && (now->rows != window_->rows || now->columns != window_->columns);
  window_ = now;
  if (changed) mapper_.resized();
  return changed;
}

namespace {

// The console's input buffer, for the drain at the end of a run.
class ConsoleInput : public DrainedInput {
 public:
  explicit ConsoleInput(HANDLE input) : input_(input) {}
  void flush() override { FlushConsoleInputBuffer(input_); }
  // The console's input handle is signalled while its buffer holds a record.
  Arrival input_within(std::chrono::milliseconds time) override {
    return WaitForSingleObject(input_, static_cast<DWORD>(time.count())) == WAIT_OBJECT_0 ? Arrival::Input
                                                                                          : Arrival::None;
  }

 private:
  HANDLE input_;
};

}  // namespace

// The rest of a paste may still be on its way when the run ends.
void ConsoleKeySource::drop_input() { console_.drain(); }

void Win32InputRecords::drain() {
  ConsoleInput input(input_);
  drain_until_quiet(input);
}

}  // namespace console::windows
