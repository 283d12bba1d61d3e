#include "console/windows/console_output.hpp"

#include <algorithm>
#include <string>

#include "console/windows/win32_console.hpp"

namespace console::windows {

namespace {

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
      if (WriteConsoleW(handle, p, chunk, &written, nullptr) == 0 || written == 0) throw_last_error("write error");
      p += written;
      left -= written;
    }
    return;
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (WriteFile(handle, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) throw_last_error("write error");
    bytes.remove_prefix(written);
  }
}

TerminalSize ConsoleTerminal::size() const { return window_size(output_).value_or(TerminalSize{kRows, kColumns}); }

}  // namespace console::windows
