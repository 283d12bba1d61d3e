// Every figure of the benchmark for one program, from one scripted full
// run: the program in this process for the frames, and its executable on a
// pseudo-terminal and on pipes beside the replay baseline for the rest.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lower_bound.hpp"
#include "recorded_run.hpp"

namespace bench {

// One program and the keys of its full run.
struct Subject {
  std::string name;
  Program program;                        // for the run in this process
  std::string executable;                 // the installed or built program
  std::string before_date;                // keys up to the date prompt
  std::string date;                       // typed at the prompt, then Enter
  std::string after_date;                 // keys after Enter, to the end
  std::string static_runtime_executable;  // the same program with the C++ runtime linked in
  std::string terminal_keys() const { return before_date + date + "\r" + after_date; }
  std::string piped_keys() const { return before_date + date + "\n" + after_date; }
};

struct Setup {
  bool runtime_linked_in;   // whether the programs as built carry the C++ runtime
  std::string replay;       // the baseline executable
  std::string peak_memory;  // runs a command and reports its peak memory
  std::string scratch;      // a folder for the captured bytes
  int runs;                 // timed runs of each side
};

// Medians over the runs, in milliseconds.
struct Timing {
  double program_ms = 0;
  double baseline_ms = 0;
  double ratio() const { return program_ms / baseline_ms; }
};

// Peak resident memory, the largest over a few runs, in KiB.
struct Memory {
  long program_kib = 0;
  long baseline_kib = 0;
  double ratio() const { return static_cast<double>(program_kib) / static_cast<double>(baseline_kib); }
};

struct Figures {
  std::size_t frames = 0;
  std::size_t terminal_bytes = 0;  // the executable's, on the pseudo-terminal
  bool same_as_recorded = false;   // byte for byte what the frames account for
  Bound bound;
  std::vector<std::size_t> echo_bytes;  // for each character of the date
  std::vector<std::size_t> echo_goal;   // that character's own bytes
  Timing first_frame;                   // pseudo-terminal: start to the whole first frame
  Timing piped_run;                     // pipes: start to exit
  bool runtime_linked_in = false;       // in the programs as built
  Timing first_frame_static_runtime;    // the same two for the executable with the runtime linked in
  Timing piped_run_static_runtime;
  Memory terminal_memory;
  Memory piped_memory;
  double lone_esc_ms = 0;  // Esc typed to the line taken back
  double echo_ms = 0;      // a digit typed to its echo, for comparison
  double paste_ms = 0;     // a paste of 1 MB at the date prompt, to the end of the run
  int runs = 0;
  int mismatches = 0;  // runs whose output or status was not the expected
};

Figures measure(const Subject& subject, const Setup& setup);

}  // namespace bench
