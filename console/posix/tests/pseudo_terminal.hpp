// A pseudo-terminal for the tests: the test types at the far end (master)
// and reads what the near end (slave) gets, or the other way round.  It is
// not the test's controlling terminal, as under setsid.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace console::posix::testing {

// Reads `fd` until `size` bytes have come, or none came for `quiet`.
std::string read_until(int fd, std::size_t size, std::chrono::milliseconds quiet = std::chrono::seconds(2));

class PseudoTerminal {
 public:
  // A failure to open it fails the test; both ends are then -1.
  PseudoTerminal();
  // Both ends closed, however the test ended.
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The near end in raw mode, as a program's session sets it.
  void make_raw();
  termios modes() const;
  void set_modes(const termios& t);
  // The size its owner sets (0: none).
  void set_size(unsigned short rows, unsigned short columns);
  // The far end closed: the near end has hung up.
  void hang_up();

  void type(std::string_view bytes);
  // Whether typed bytes wait in the input queue (a pseudo-terminal passes
  // them on a moment after they are written).
  bool input_waiting();
  // What the near end reads after the far end types `bytes`.
  std::string typed_through(std::string_view bytes);
  // What the far end reads, up to `expected`'s length or two seconds.
  std::string typed_back(std::string_view expected) const;
  // What the far end got back, read until nothing more comes for 100 ms:
  // an echo comes at once, so each call waits those 100 ms at its end.
  std::string echoed() const;

  std::string path;
  int master = -1;
  int slave = -1;
};

}  // namespace console::posix::testing
