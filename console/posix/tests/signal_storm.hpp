// Signals sent again and again to one thread, as a window's edge dragged
// sends resizes, for the tests of waits that a signal cuts short.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace console::posix::testing {

// From another thread, `sig` to the thread that makes the storm, every
// `every`, until the storm is over.
class SignalStorm {
 public:
  SignalStorm(int sig, std::chrono::milliseconds every);
  ~SignalStorm();
  SignalStorm(const SignalStorm&) = delete;
  SignalStorm& operator=(const SignalStorm&) = delete;

 private:
  std::atomic<bool> over_{false};
  std::thread sender_;
};

// SIGUSR2 with a handler that does nothing and restarts nothing, for as
// long as it is held; the disposition before it is put back after.
class InterruptingSignal {
 public:
  InterruptingSignal();
  ~InterruptingSignal();
  InterruptingSignal(const InterruptingSignal&) = delete;
  InterruptingSignal& operator=(const InterruptingSignal&) = delete;

 private:
  struct sigaction previous_ {};
};

// What `wait` returns, called while signals keep cutting it short.
template <typename Wait>
auto while_signalled(Wait wait) -> decltype(wait()) {
  const InterruptingSignal handled;
  const SignalStorm storm(SIGUSR2, std::chrono::milliseconds(1));
  return wait();
}

}  // namespace console::posix::testing
