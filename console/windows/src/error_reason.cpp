#include "console/windows/error_reason.hpp"

#include "console/windows/win32.hpp"

namespace console::windows {

std::string error_reason(int error) {
  wchar_t* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // In English, as on Unix; a system without it says it in its own language.
  DWORD n = FormatMessageW(flags,
                           nullptr,
                           static_cast<DWORD>(error),
                           MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                           reinterpret_cast<wchar_t*>(&text),
                           0,
                           nullptr);
  if (n == 0)
    n = FormatMessageW(flags, nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (n == 0) return "Windows error " + std::to_string(error);
  std::wstring message(text, n);
  LocalFree(text);
  // Without the closing period and line break, as strerror gives a reason.
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.' || message.back() == L' '))
    message.pop_back();
  // On standard error in the console's code page, which is the user's own again by now.
  const UINT page = GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : CP_ACP;
  const int size =
      WideCharToMultiByte(page, 0, message.data(), static_cast<int>(message.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(page, 0, message.data(), static_cast<int>(message.size()), out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace console::windows
