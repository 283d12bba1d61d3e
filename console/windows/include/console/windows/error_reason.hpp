// Win32 error numbers in words.
#pragma once

#include <string>

namespace console::windows {

// A Win32 error number in words, for "NAME: write error: REASON".
std::string error_reason(int error);

}  // namespace console::windows
