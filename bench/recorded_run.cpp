#include "recorded_run.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "child_process.hpp"
#include "console/posix/terminal.hpp"
#include "console/testing.hpp"
#include "pty_functions.hpp"

namespace bench {
namespace {

// Scripted keys that count how many the program has taken.
class CountingKeys : public console::KeySource {
 public:
  explicit CountingKeys(std::string_view bytes) : keys_(bytes) {}
  console::Key next_key() override {
    ++taken_;
    return keys_.next_key();
  }
  void discard_pending() override { keys_.discard_pending(); }
  std::size_t taken() const { return taken_; }

 private:
  console::testing::ScriptedKeys keys_;
  std::size_t taken_ = 0;
};

// Passes every call on to the terminal display and keeps a frame for each.
class FrameRecorder : public console::Display {
 public:
  FrameRecorder(console::TerminalDisplay& terminal, const CountingKeys& keys) : terminal_(terminal), keys_(keys) {}
  void present(const console::Screen& screen) override {
    const auto before = terminal_.bytes_sent();
    terminal_.present(screen);
    keep(screen, before);
  }
  void key_wait(const console::Screen& screen) override { terminal_.key_wait(screen); }
  void finish(const console::Screen& screen) override {
    const auto before = terminal_.bytes_sent();
    terminal_.finish(screen);
    keep(screen, before);
  }
  std::vector<Frame> frames;

 private:
  void keep(const console::Screen& screen, std::uint64_t before) {
    frames.push_back({screen, static_cast<std::size_t>(terminal_.bytes_sent() - before), keys_.taken()});
  }
  console::TerminalDisplay& terminal_;
  const CountingKeys& keys_;
};

// Drains the terminal side of the pseudo-terminal, so that no write blocks.
class TerminalReader {
 public:
  explicit TerminalReader(int master) : master_(master), thread_([this] { loop(); }) {}
  // Waits for `total` bytes (or a second), then stops.
  std::string take(std::size_t total) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (received_.load() < total && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop_ = true;
    thread_.join();
    return std::move(bytes_);
  }

 private:
  void loop() {
    char buffer[65536];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes_.append(buffer, static_cast<std::size_t>(n));
      received_ = bytes_.size();
    }
  }
  int master_;
  std::string bytes_;
  std::atomic<std::size_t> received_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

RecordedRun record_run(const Program& program, std::string_view keys) {
  termios raw{};
  cfmakeraw(&raw);  // as the program's own terminal session sets it
  const auto [master, slave] = open_pty(raw);

  RecordedRun run;
  {
    TerminalReader reader(master);
    CountingKeys scripted(keys);
    console::posix::FdTerminal pty(slave);
    console::TerminalDisplay terminal(pty, console::Encoding::utf8_encoding());
    FrameRecorder recorder(terminal, scripted);
    console::run_program(program, scripted, recorder);
    run.frames = std::move(recorder.frames);
    run.terminal = reader.take(terminal.bytes_sent());
  }
  close(slave);
  close(master);
  return run;
}

}  // namespace bench
