#include "signal_storm.hpp"

namespace console::posix::testing {

SignalStorm::SignalStorm(int sig, std::chrono::milliseconds every)
    : sender_([this, sig, every, target = pthread_self()] {
        while (!over_) {
          pthread_kill(target, sig);
          std::this_thread::sleep_for(every);
        }
      }) {}

SignalStorm::~SignalStorm() {
  over_ = true;
  sender_.join();
}

namespace {
void do_nothing(int) {}
}  // namespace

InterruptingSignal::InterruptingSignal() {
  struct sigaction action {};
  action.sa_handler = do_nothing;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGUSR2, &action, &previous_);
}

InterruptingSignal::~InterruptingSignal() { sigaction(SIGUSR2, &previous_, nullptr); }

}  // namespace console::posix::testing
