// The programs run as their own processes: on a pseudo-terminal of 80x25,
// or with standard input and output on pipes, in a UTF-8 locale.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// A child whose standard streams are the slave side of a new pseudo-terminal,
// its controlling terminal, in the kernel's default (cooked) modes.
class PtyChild {
 public:
  explicit PtyChild(const std::vector<std::string>& command);
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  Clock::time_point started() const { return started_; }
  const std::string& output() const { return output_; }

  void type(std::string_view bytes);
  // Reads until `total` bytes have come in all; the time they were all
  // there, or nothing when the output ended or a second passed first.
  std::optional<Clock::time_point> read_until(std::size_t total);
  // Waits up to a second for the answer to what was typed; the time its
  // first byte came, after reading until the output rests for `rest`.
  std::optional<Clock::time_point> read_answer(Clock::duration rest);
  // Reads until the child closes the terminal (at most five seconds).
  void read_to_end();
  // The status as waitpid gives it.
  int wait();

 private:
  // Reads what is there within `timeout`; false when nothing came.
  bool read_some(Clock::duration timeout);

  Clock::time_point started_;
  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  std::string output_;
};

// Both ends of a new pseudo-terminal of 80x25 in `modes`, not the
// controlling terminal of this process.
struct PtyEnds {
  int master = -1;
  int slave = -1;
};
PtyEnds open_pty(const termios& modes);

struct PipedRun {
  Clock::duration elapsed;  // from the spawn to the reaped exit
  int status;               // as waitpid gives it
  std::string output;
};

// Runs `command` with `input` on its standard input and its standard output
// read to the end.
PipedRun run_piped(const std::vector<std::string>& command, std::string_view input);

}  // namespace bench
