// The back ends in a web page: the keys that the page's terminal emulator
// sends, and the screen drawn on that emulator with the terminal renderer.
//
// The program keeps its straight run: a wait for a key suspends it until
// the page hands over what was typed, then it goes on where it stopped.
#pragma once

#include "console/console.hpp"
#include "console/program.hpp"
#include "console/renderer.hpp"

namespace console::browser {

// Keys from the emulator's input: what it sends for a key press or a
// paste, as UTF-8, through the same decoder as on a terminal.
class BrowserKeySource : public KeySource {
 public:
  BrowserKeySource();
  Key next_key() override;
  // The keys typed ahead are dropped, as a terminal's input is flushed.
  void discard_pending() override;
  // Takes in what the page holds without waiting for it: a paste costs no
  // await, and no frame, a key.
  bool key_ready() override;

 private:
  // Moves the bytes typed so far into the decoder; false when there were none.
  bool take_typed();

  KeyDecoder decoder_;
};

// Sends the renderer's bytes to the emulator: the same bytes a UTF-8
// terminal of 80×25 gets, and at the end the same restore sequence.
class BrowserDisplay : public Display {
 public:
  BrowserDisplay();
  void present(const Screen& screen) override;
  void finish(const Screen& screen) override;

 private:
  Renderer renderer_;
};

// Runs a program in the page; the page learns the exit status when the run
// ends.
int run_in_browser(const Program& program);

}  // namespace console::browser
