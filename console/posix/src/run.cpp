// run_as_main() on a Unix terminal: what the standard descriptors are, and the
// terminal state, keys and outputs a run on them needs.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "console/posix/locale_encoding.hpp"
#include "console/posix/terminal.hpp"
#include "console/standard_streams.hpp"

namespace console::posix {
namespace {

// The controlling terminal, when it is the terminal the keys come from: the
// screens are drawn there while standard output goes to a file.  -1 if none.
int open_keyboard_terminal() {
  if (tcgetsid(STDIN_FILENO) != getsid(0)) return -1;  // the keys come from another terminal
  return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

// A descriptor the run opened, closed after everything that uses it.
struct OpenedDescriptor {
  int fd;
  ~OpenedDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

class DescriptorsRun : public StreamsRun {
 public:
  DescriptorsRun(bool input_terminal, ScreenPlace screens)
      : opened_{screens == ScreenPlace::KeyboardTerminal ? open_keyboard_terminal() : -1},
        screen_fd_(screens == ScreenPlace::StandardOutput ? STDOUT_FILENO : opened_.fd),
        state_(input_terminal ? STDIN_FILENO : -1, screen_fd_),
        keys_(STDIN_FILENO, KeyDecoder::for_encoding(encoding_), input_terminal, &state_) {
    if (screen_fd_ >= 0) terminal_.emplace(screen_fd_, &state_);
  }
  Parts parts() override { return {keys_, terminal_ ? &*terminal_ : nullptr, nullptr, encoding_, standard_output_}; }

 private:
  // Built in place: it is large, and the run is deep enough already.
  Encoding encoding_ = locale_encoding();
  OpenedDescriptor opened_;  // the terminal of the keys, opened for the screens
  int screen_fd_;            // where the screens go, or -1
  TerminalState state_;
  FdKeySource keys_;
  std::optional<FdTerminal> terminal_;
  FdSink standard_output_{STDOUT_FILENO};
};

class StandardDescriptors : public StandardStreams {
 public:
  bool input_is_terminal() const override { return input_terminal_; }
  bool output_is_terminal() const override { return isatty(STDOUT_FILENO) == 1; }
  void with_opened(ScreenPlace screens, const std::function<void(StreamsRun&)>& run) override {
    DescriptorsRun descriptors(input_terminal_, screens);
    run(descriptors);
  }
  std::string error_reason(int error) const override { return std::strerror(error); }

 private:
  bool input_terminal_ = isatty(STDIN_FILENO) == 1;
};

// A standard descriptor closed at the start (squarebox >&-) is held by
// /dev/null opened the other way round: no file the program opens takes its
// number, and a write to it (or a read) still fails with EBADF.
// It takes the lowest free number, which is fd: the ones below it are open
// or held already.  Failed, fd stays closed, and its reads and writes fail
// with EBADF all the same.
void hold(int fd) { ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY); }

void hold_closed_standard_descriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) hold(fd);
}

}  // namespace
}  // namespace console::posix

int console::run_as_main(const Program& program, const char* name) {
  posix::hold_closed_standard_descriptors();
  std::setlocale(LC_CTYPE, "");
  posix::StandardDescriptors streams;
  return run_on_standard_streams(program, streams, name);
}
