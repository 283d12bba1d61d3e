// Stand-ins for the system's calls (system_calls.hpp) while a test holds
// them: each call is logged, and the failures scripted for it are given
// first, one a call, before the system's own call does the work.  Put back
// however the test ends.  One at a time, on the test's own thread.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "console/posix/system_calls.hpp"

namespace console::posix::testing {

class ScriptedCalls {
 public:
  ScriptedCalls();
  ~ScriptedCalls();
  ScriptedCalls(const ScriptedCalls&) = delete;
  ScriptedCalls& operator=(const ScriptedCalls&) = delete;

  // What the next calls give in place of the system's: an error number for
  // a failure (-1 and errno), 0 for a call that returns 0 and does nothing.
  std::deque<int> reads, writes, tcsetattrs;
  // Each call as it came: "read", "write", "tcflush", "tcsetattr", and
  // "poll" with "in" or "out" for each descriptor it waits on.
  std::vector<std::string> log;

 private:
  SystemCalls saved_;
};

}  // namespace console::posix::testing
