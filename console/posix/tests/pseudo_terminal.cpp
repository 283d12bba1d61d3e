#include "pseudo_terminal.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "console/posix/terminal.hpp"

namespace console::posix::testing {

std::string read_until(int fd, std::size_t size, std::chrono::milliseconds quiet) {
  std::string got;
  char buffer[256];
  while (got.size() < size && wait_readable(fd, -1, static_cast<int>(quiet.count())) == KeyLoop::Waited::Input) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

PseudoTerminal::PseudoTerminal() {
  master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    if (master >= 0) ::close(master);
    master = -1;
    return;
  }
  path = ptsname(master);
  slave = ::open(path.c_str(), O_RDWR | O_NOCTTY);
  EXPECT_GE(slave, 0) << path;
}

PseudoTerminal::~PseudoTerminal() {
  if (slave >= 0) ::close(slave);
  if (master >= 0) ::close(master);
}

void PseudoTerminal::make_raw() {
  termios raw = modes();
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  set_modes(raw);
}

termios PseudoTerminal::modes() const {
  termios t{};
  EXPECT_EQ(tcgetattr(slave, &t), 0);
  return t;
}

void PseudoTerminal::set_modes(const termios& t) { EXPECT_EQ(tcsetattr(slave, TCSANOW, &t), 0); }

void PseudoTerminal::set_size(unsigned short rows, unsigned short columns) {
  winsize ws{};
  ws.ws_row = rows;
  ws.ws_col = columns;
  EXPECT_EQ(ioctl(master, TIOCSWINSZ, &ws), 0);
}

void PseudoTerminal::hang_up() {
  if (master >= 0) ::close(master);
  master = -1;
}

void PseudoTerminal::type(std::string_view bytes) {
  EXPECT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

bool PseudoTerminal::input_waiting() { return wait_readable(slave, -1, 2000) == KeyLoop::Waited::Input; }

std::string PseudoTerminal::typed_through(std::string_view bytes) {
  type(bytes);
  return read_until(slave, bytes.size());
}

std::string PseudoTerminal::typed_back(std::string_view expected) const { return read_until(master, expected.size()); }

std::string PseudoTerminal::echoed() const {
  return read_until(master, static_cast<std::size_t>(-1), std::chrono::milliseconds(100));
}

}  // namespace console::posix::testing
