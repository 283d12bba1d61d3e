// What the run does differently under wine.
#pragma once

#include "console/windows/win32.hpp"

namespace console::windows {

// Wine's console (up to 8.0 at least) does not run virtual terminal
// sequences itself: it keeps what is written as text in its own picture of
// the screen, and passes each row of that picture on to the Unix terminal
// as it changes, which then runs the sequences.  They arrive whole as long
// as the picture's row never wraps, so under wine the screen buffer is made
// as wide as the console allows.  A real Windows console is left alone.
bool running_under_wine();
void make_room_for_sequences(HANDLE output);

}  // namespace console::windows
