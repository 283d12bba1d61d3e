// The control characters that are keys: one table for every back end, so
// that Ctrl with a key means the same on a Unix terminal and on the
// Windows console.
#pragma once

#include "console/key.hpp"

namespace console {

// The key a control character (below 0x20, or DEL) is: Ctrl-C the break,
// Ctrl-D and Ctrl-Z the end of the input, BS and DEL Backspace, Tab, CR
// and LF Enter, ESC Escape; any other one a key that types nothing.
Key control_character_key(char32_t c);

}  // namespace console
