// The screens on a terminal and their text dump into a file, fed together
// (`program > reading.txt` at a terminal).
#include "console/both_displays.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "console/cp866.hpp"
#include "console/terminal_display.hpp"
#include "console/testing.hpp"
#include "console/text_dump.hpp"

using namespace console;
using namespace console::cp866::literals;
using console::testing::RecordingTerminal;
using console::testing::StringSink;

TEST(BothDisplays, a_resize_draws_the_whole_screen_again_on_the_terminal) {
  Screen screen;
  screen.write("Дата рождения: "_cp866);
  RecordingTerminal terminal;
  TerminalDisplay screens(terminal, Encoding::utf8_encoding());
  StringSink file;
  TextDumpDisplay dump(file);
  BothDisplays both(screens, dump);
  both.present(screen);
  const std::string first_frame = terminal.drain_sent();

  both.redraw_all();
  both.present(screen);
  EXPECT_EQ(terminal.drain_sent(), first_frame);  // the prompt is back, not an empty frame
  EXPECT_EQ(file.sent, "");                       // a resize is no page of the dump
}
