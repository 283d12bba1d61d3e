// The terminal display on a file descriptor, written into a pipe.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "console/cp866.hpp"
#include "console/terminal.hpp"

using namespace console::cp866::literals;

TEST(FdTerminal, a_pipe_has_no_size_and_gets_the_frames_of_the_models_80_by_25) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  console::FdTerminal terminal(fds[1]);
  EXPECT_EQ(terminal.size().rows, console::kRows);
  EXPECT_EQ(terminal.size().columns, console::kColumns);
  console::TerminalDisplay display(terminal, console::Encoding::utf8_encoding());
  console::Screen screen;
  screen.move_to(3, 2);
  screen.write("Ж┌"_cp866);
  display.present(screen);
  std::string sent;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) sent.append(buffer, static_cast<std::size_t>(n));
  EXPECT_EQ(sent, "\x1b[?7l\x1b[4l\x1b[?6l\x1b[H\x1b[2J\x1b[2;3HЖ┌");
  close(fds[0]);
  close(fds[1]);
}
