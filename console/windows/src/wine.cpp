#include "console/windows/wine.hpp"

namespace console::windows {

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

}  // namespace console::windows
