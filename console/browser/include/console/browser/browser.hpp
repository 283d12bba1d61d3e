// The back ends in a web page: the keys that the page's terminal emulator
// sends, and the screen drawn on that emulator with the terminal renderer.
//
// The program keeps its straight run: a wait for a key suspends it until
// the page hands over what was typed, then it goes on where it stopped.
#pragma once

#include <string_view>

#include "console/console.hpp"
#include "console/key_loop.hpp"
#include "console/program.hpp"
#include "console/terminal_display.hpp"

namespace console::browser {

// Keys from the emulator's input: what it sends for a key press or a
// paste, as UTF-8, through the same decoder as on a terminal.  What the
// page holds is read without waiting for it: a paste costs no await,
// and no frame, a key.  The keys typed ahead are dropped at the end, as a
// terminal's input is flushed.
class BrowserKeySource : public KeyLoop {
 public:
  BrowserKeySource();

 private:
  KeyParser& parser() override { return decoder_; }
  Read read_input() override;
  Waited wait_input(int timeout_ms) override;
  void drop_input() override;

  KeyDecoder decoder_;
};

// The emulator as a terminal of 80×25 that takes UTF-8: the terminal
// display sends it the same bytes, and at the end the same restore
// sequence, as a terminal gets.
class PageTerminal : public TerminalOutput {
 public:
  void write(std::string_view bytes) override;
  TerminalSize size() const override { return {kRows, kColumns}; }
};

// Runs a program in the page, and hands the page the run's text dump as it
// is written (the reading it can save), word of each line read begun, and
// the line being read after each key (the page's input element shows it);
// the page learns the exit status when the run ends.
int run_in_browser(const Program& program);

}  // namespace console::browser
