#include "console/windows/win32_console.hpp"

#include <string>

#include "console/cp866.hpp"
#include "console/io_error.hpp"
#include "console/windows/console_output.hpp"

namespace console::windows {

[[noreturn]] void throw_last_error(const char* what) { throw IoError{what, static_cast<int>(GetLastError())}; }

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

// ==== Cells of the console's window ====

std::optional<TerminalSize> Win32Console::window_size() { return windows::window_size(output_); }

// Blank in the colours the console writes in (as a clear screen sequence
// blanks), whatever colours an earlier program left in the cells; one
// write, as a frame's.
void Win32Console::clear_window() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output_, &info) == 0) throw_last_error("write error");
  window_ = info.srWindow;
  colours_ = info.wAttributes;
  const SHORT width = static_cast<SHORT>(window_.Right - window_.Left + 1);
  const SHORT height = static_cast<SHORT>(window_.Bottom - window_.Top + 1);
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = colours_;
  const std::vector<CHAR_INFO> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), blank);
  SMALL_RECT region = window_;
  if (WriteConsoleOutputW(output_, cells.data(), COORD{width, height}, COORD{0, 0}, &region) == 0)
    throw_last_error("write error");
}

// As UTF-16, whatever the console's code page: a cell holds a character.
void Win32Console::write_cells(int row, int column, const std::vector<std::string_view>& rows) {
  if (rows.empty()) return;
  const std::size_t width = rows.front().size();
  std::vector<CHAR_INFO> cells;
  cells.reserve(width * rows.size());
  for (const std::string_view text : rows)
    for (const char c : text) {
      CHAR_INFO cell{};
      cell.Char.UnicodeChar = static_cast<WCHAR>(cp866::kToUnicode[static_cast<unsigned char>(c)]);
      cell.Attributes = colours_;
      cells.push_back(cell);
    }
  SMALL_RECT region{static_cast<SHORT>(window_.Left + column),
                    static_cast<SHORT>(window_.Top + row),
                    static_cast<SHORT>(window_.Left + column + static_cast<int>(width) - 1),
                    static_cast<SHORT>(window_.Top + row + static_cast<int>(rows.size()) - 1)};
  const COORD size{static_cast<SHORT>(width), static_cast<SHORT>(rows.size())};
  if (WriteConsoleOutputW(output_, cells.data(), size, COORD{0, 0}, &region) == 0) throw_last_error("write error");
}

// Below the window's last row, on a buffer with rows to spare, the window
// follows the cursor; on the buffer's last row, the buffer's rows move up
// one first, as a line end there moves them.
void Win32Console::move_cursor(int row, int column) {
  COORD at{static_cast<SHORT>(window_.Left + column), static_cast<SHORT>(window_.Top + row)};
  if (at.Y > window_.Bottom) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(output_, &info) == 0) throw_last_error("write error");
    if (at.Y >= info.dwSize.Y) {
      const SMALL_RECT below_the_first{
          0, 1, static_cast<SHORT>(info.dwSize.X - 1), static_cast<SHORT>(info.dwSize.Y - 1)};
      CHAR_INFO blank{};
      blank.Char.UnicodeChar = L' ';
      blank.Attributes = info.wAttributes;
      if (ScrollConsoleScreenBufferW(output_, &below_the_first, nullptr, COORD{0, 0}, &blank) == 0)
        throw_last_error("write error");
      --window_.Top;
      --window_.Bottom;
      at.Y = static_cast<SHORT>(info.dwSize.Y - 1);
    }
  }
  if (SetConsoleCursorPosition(output_, at) == 0) throw_last_error("write error");
}

std::optional<TerminalSize> window_size(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output == nullptr || GetConsoleScreenBufferInfo(output, &info) == 0) return std::nullopt;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  if (rows <= 0 || columns <= 0) return std::nullopt;
  return TerminalSize{rows, columns};
}

}  // namespace console::windows
