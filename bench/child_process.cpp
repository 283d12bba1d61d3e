#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "pty_functions.hpp"

namespace bench {
namespace {

// The same small environment for every child: a UTF-8 locale and nothing
// that could change what a program does.
char* const* child_environment() {
#ifdef __APPLE__
  static char lang[] = "LANG=en_US.UTF-8";  // macOS has no C.UTF-8
#else
  static char lang[] = "LANG=C.UTF-8";
#endif
  static char term[] = "TERM=xterm";
  static char* const environment[] = {lang, term, nullptr};
  return environment;
}

std::vector<char*> argv_of(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  return argv;
}

int milliseconds_until(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A pipe whose ends are closed on exec (macOS has no pipe2).
bool pipe_closed_on_exec(int ends[2]) {
#ifdef __APPLE__
  if (pipe(ends) != 0) return false;
  return fcntl(ends[0], F_SETFD, FD_CLOEXEC) == 0 && fcntl(ends[1], F_SETFD, FD_CLOEXEC) == 0;
#else
  return pipe2(ends, O_CLOEXEC) == 0;
#endif
}

int reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("write to a child failed");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

winsize model_size() {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  return size;
}

}  // namespace

PtyEnds open_pty(const termios& modes) {
  PtyEnds ends;
  winsize size = model_size();
  termios taken = modes;  // macOS's openpty takes the modes as non-const
  if (openpty(&ends.master, &ends.slave, nullptr, &taken, &size) != 0) throw std::runtime_error("openpty failed");
  return ends;
}

PtyChild::PtyChild(const std::vector<std::string>& command) {
  winsize size = model_size();
  std::vector<char*> argv = argv_of(command);
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    execve(argv[0], argv.data(), child_environment());
    _exit(127);
  }
}

PtyChild::~PtyChild() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    reap(pid_);
  }
  if (master_ >= 0) close(master_);
}

void PtyChild::type(std::string_view bytes) { write_all(master_, bytes); }

bool PtyChild::read_some(Clock::duration timeout) {
  if (ended_) return false;
  pollfd p{master_, POLLIN, 0};
  const int ready = poll(&p, 1, milliseconds_until(Clock::now() + timeout));
  if (ready <= 0) return false;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) {
    ended_ = n == 0 || errno != EINTR;  // EIO: the child closed the terminal
    return false;
  }
  output_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::optional<Clock::time_point> PtyChild::read_until(std::size_t total) {
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  while (output_.size() < total && !ended_ && Clock::now() < deadline) read_some(deadline - Clock::now());
  if (output_.size() < total) return std::nullopt;
  return Clock::now();
}

std::optional<Clock::time_point> PtyChild::read_answer(Clock::duration rest) {
  const std::size_t before = output_.size();
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  while (output_.size() == before && !ended_ && Clock::now() < deadline) read_some(deadline - Clock::now());
  if (output_.size() == before) return std::nullopt;
  const auto first = Clock::now();
  while (read_some(rest)) {
  }
  return first;
}

void PtyChild::read_to_end() {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!ended_ && Clock::now() < deadline) read_some(deadline - Clock::now());
}

int PtyChild::wait() {
  const int status = reap(pid_);
  pid_ = -1;
  return status;
}

PipedRun run_piped(const std::vector<std::string>& command, std::string_view input) {
  int in[2];
  int out[2];
  if (!pipe_closed_on_exec(in) || !pipe_closed_on_exec(out)) throw std::runtime_error("pipe failed");
  write_all(in[1], input);  // the input is small: it fits in the pipe
  close(in[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv = argv_of(command);

  PipedRun run{};
  const auto started = Clock::now();
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), child_environment());
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (failed != 0) throw std::runtime_error("posix_spawn failed: " + command[0]);
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  run.status = reap(pid);
  run.elapsed = Clock::now() - started;
  close(out[0]);
  return run;
}

}  // namespace bench
