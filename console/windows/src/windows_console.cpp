#include "console/windows/windows_console.hpp"

#include <chrono>
#include <string>

#include "console/input_drain.hpp"
#include "console/io_error.hpp"

namespace console::windows {

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  return GetConsoleMode(handle, &mode) != 0 || is_write_only_console(handle);
}

// GetConsoleMode needs read access; writing to the console needs only
// write access, which NUL, a character device too, does not take.
bool is_write_only_console(HANDLE handle) {
  DWORD written = 0;
  return GetFileType(handle) == FILE_TYPE_CHAR && WriteConsoleW(handle, L"", 0, &written, nullptr) != 0;
}

std::optional<std::uint32_t> Win32Console::mode_of(HANDLE handle) {
  DWORD mode = 0;
  if (handle == nullptr || GetConsoleMode(handle, &mode) == 0) return std::nullopt;
  return mode;
}

void Win32Console::write(std::string_view bytes) { write_utf8(output_, bytes); }

void Win32Console::type_ctrl_c() {
  INPUT_RECORD press{};
  press.EventType = KEY_EVENT;
  press.Event.KeyEvent.bKeyDown = TRUE;
  press.Event.KeyEvent.wRepeatCount = 1;
  press.Event.KeyEvent.wVirtualKeyCode = 'C';
  press.Event.KeyEvent.uChar.UnicodeChar = 0x03;
  press.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
  DWORD written = 0;
  WriteConsoleInputW(input_, &press, 1, &written);
}

namespace {

[[noreturn]] void fail(const char* what) { throw IoError{what, static_cast<int>(GetLastError())}; }

std::wstring to_utf16(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, out.data(), n);
  return out;
}

}  // namespace

void write_utf8(HANDLE handle, std::string_view bytes) {
  if (is_console(handle)) {
    const std::wstring text = to_utf16(bytes);
    const wchar_t* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 16384));
      if (WriteConsoleW(handle, p, chunk, &written, nullptr) == 0 || written == 0) fail("write error");
      p += written;
      left -= written;
    }
    return;
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (WriteFile(handle, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) fail("write error");
    bytes.remove_prefix(written);
  }
}

// ==== Keys from the console ====

// With no record waiting, the window is looked at: a frame may follow,
// drawn for the window as it is now.
KeyLoop::Taken ConsoleKeySource::take_input() {
  if (console_.waiting() == 0) return window_resized() ? Taken::Some : Taken::None;
  read_records();
  return Taken::Some;
}

KeyLoop::Waited ConsoleKeySource::wait_input(int) {
  read_records();
  return Waited::Input;
}

DWORD Win32InputRecords::read(INPUT_RECORD* records, DWORD size) {
  DWORD count = 0;
  if (ReadConsoleInputW(input_, records, size, &count) == 0) fail("read error");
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
      mapper_.key_event({k.bKeyDown != 0, k.wRepeatCount, k.wVirtualKeyCode,
                         static_cast<char16_t>(k.uChar.UnicodeChar), k.dwControlKeyState});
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
void ConsoleKeySource::drop_input() {
  if (input_ == nullptr) return;  // a stand-in console
  ConsoleInput input(input_);
  drain_until_quiet(input);
}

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

KeyLoop::Taken PipeKeySource::take_input() {
  if (at_end_) return Taken::Ended;
  return bytes_waiting() == Bytes::Waiting ? read_bytes() : Taken::None;
}

// The loop gives a pipe no time limit (only its bytes decide), so the read
// itself waits; the end it may find is taken next.
KeyLoop::Waited PipeKeySource::wait_input(int) {
  at_end_ = read_bytes() == Taken::Ended;
  return Waited::Input;
}

KeyLoop::Taken PipeKeySource::read_bytes() {
  char buffer[4096];
  DWORD n = 0;
  if (ReadFile(input_, buffer, sizeof buffer, &n, nullptr) == 0) {
    // The writer of a pipe closing its end is the pipe's end of file.
    if (GetLastError() != ERROR_BROKEN_PIPE) fail("read error");
    n = 0;
  }
  if (n == 0) {
    decoder_.feed(mark_.held());
    return Taken::Ended;
  }
  decoder_.feed(mark_.after_mark({buffer, n}));
  return Taken::Some;
}

// ==== The console's window ====

std::optional<TerminalSize> window_size(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output == nullptr || GetConsoleScreenBufferInfo(output, &info) == 0) return std::nullopt;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  if (rows <= 0 || columns <= 0) return std::nullopt;
  return TerminalSize{rows, columns};
}

TerminalSize ConsoleTerminal::size() const { return window_size(output_).value_or(TerminalSize{kRows, kColumns}); }

// ==== Wine ====

bool running_under_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void make_room_for_sequences(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output, &info) == 0) return;
  for (SHORT width = 32766; width > info.dwSize.X; width = static_cast<SHORT>(width / 2))
    if (SetConsoleScreenBufferSize(output, COORD{width, info.dwSize.Y}) != 0) return;
}

// ==== Errors ====

std::string error_reason(int error) {
  wchar_t* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // In English, as on Unix; a system without it says it in its own language.
  DWORD n = FormatMessageW(flags, nullptr, static_cast<DWORD>(error), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                           reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (n == 0) n = FormatMessageW(flags, nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (n == 0) return "Windows error " + std::to_string(error);
  std::wstring message(text, n);
  LocalFree(text);
  // Without the closing period and line break, as strerror gives a reason.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.' ||
                              message.back() == L' '))
    message.pop_back();
  // On standard error in the console's code page, which is the user's own again by now.
  const UINT page = GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : CP_ACP;
  const int size = WideCharToMultiByte(page, 0, message.data(), static_cast<int>(message.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(page, 0, message.data(), static_cast<int>(message.size()), out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace console::windows
