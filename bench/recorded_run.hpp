// A run of a program in this process on scripted keys, its screen drawn by
// the terminal display on a pseudo-terminal, with every frame kept: the
// screen the display was asked to show and the bytes it sent for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/program.hpp"

namespace bench {

struct Frame {
  console::Screen screen;  // the model as it was presented
  std::size_t bytes;       // what the display wrote for it
  std::size_t keys_taken;  // keys the program had taken before this frame
};

struct RecordedRun {
  std::vector<Frame> frames;  // in order; the last is the run's end
  std::string terminal;       // every byte the terminal received
};

using Program = console::Program;

// `keys` are bytes as a UTF-8 terminal sends them.
RecordedRun record_run(const Program& program, std::string_view keys);

}  // namespace bench
