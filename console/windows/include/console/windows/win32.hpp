// <windows.h>, as every file of the Win32 back end includes it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace console::windows {

// Throws IoError{what, GetLastError()}.
[[noreturn]] void throw_last_error(const char* what);

}  // namespace console::windows
