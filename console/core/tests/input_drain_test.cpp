// The drain at the end of a run, on a clock of its own: input arriving at
// the times given, the time the drain takes, and what it leaves behind.
#include "console/input_drain.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

std::chrono::steady_clock::time_point g_now;
std::chrono::steady_clock::time_point fake_now() { return g_now; }

// Input that arrives at the given times after the drain's start, and
// signals that cut a wait short at theirs.
class ArrivingInput : public console::DrainedInput {
 public:
  explicit ArrivingInput(std::vector<milliseconds> arrivals, std::vector<milliseconds> signals = {})
      : arrivals_(std::move(arrivals)), signals_(std::move(signals)) {}
  void flush() override {
    std::erase_if(arrivals_, [&](milliseconds at) { return at <= elapsed(); });
  }
  Arrival input_within(milliseconds time) override {
    if (hung_up) {  // at once, and for good
      ++hung_up_waits;
      if (hung_up_waits > 100) g_now += time;  // the test fails, and ends
      return Arrival::None;
    }
    const auto after_now = [&](milliseconds at) { return at > elapsed(); };
    const auto arrival = std::find_if(arrivals_.begin(), arrivals_.end(), after_now);
    const auto signal = std::find_if(signals_.begin(), signals_.end(), after_now);
    const milliseconds end = elapsed() + time;
    if (signal != signals_.end() && *signal <= end && (arrival == arrivals_.end() || *signal < *arrival)) {
      g_now = start_ + *signal;
      return Arrival::Interrupted;
    }
    if (arrival != arrivals_.end() && *arrival <= end) {
      g_now = start_ + *arrival;
      return Arrival::Input;
    }
    g_now += time;
    return Arrival::None;
  }
  bool hung_up = false;
  int hung_up_waits = 0;
  milliseconds elapsed() const { return std::chrono::duration_cast<milliseconds>(g_now - start_); }
  // What has arrived and was not dropped.
  std::ptrdiff_t left_behind() const {
    return std::count_if(arrivals_.begin(), arrivals_.end(), [&](milliseconds at) { return at <= elapsed(); });
  }

 private:
  std::chrono::steady_clock::time_point start_ = g_now;
  std::vector<milliseconds> arrivals_;
  std::vector<milliseconds> signals_;
};

std::vector<milliseconds> every(milliseconds step, milliseconds from, milliseconds to) {
  std::vector<milliseconds> times;
  for (milliseconds t = from; t <= to; t += step) times.push_back(t);
  return times;
}

}  // namespace

TEST(InputDrain, drops_input_until_it_has_been_quiet_for_a_tenth_of_a_second_for_two_seconds_at_most) {
  struct Case {
    const char* what;
    std::vector<milliseconds> arrivals;
    milliseconds took;
    std::vector<milliseconds> signals{};
  };
  const Case cases[] = {
      {"no input at all", {}, 100ms},
      {"the end of a paste, a key every 50 ms", every(50ms, 10ms, 510ms), 610ms},
      {"a key every 99 ms keeps the drain going", every(99ms, 99ms, 990ms), 1090ms},
      {"a pause longer than the quiet time ends it", {30ms, 60ms, 300ms}, 160ms},
      {"a paste that does not end stops at the bound", every(10ms, 10ms, 5000ms), 2000ms},
      // Arrivals off the bound's beat: the last wait is cut to the time left.
      {"the bound holds between two arrivals", every(30ms, 30ms, 5000ms), 2000ms},
      // A signal is no input, and no quiet either: the quiet counts on through it.
      {"a storm of signals and no input", {}, 100ms, every(7ms, 7ms, 5000ms)},
      {"a storm of signals through a paste", every(50ms, 10ms, 510ms), 610ms, every(7ms, 7ms, 5000ms)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArrivingInput input(c.arrivals, c.signals);
    console::drain_until_quiet(input, {}, fake_now);
    EXPECT_EQ(input.elapsed(), c.took);
    EXPECT_EQ(input.left_behind(), 0);  // nothing that came before the end of the drain
  }
}

// A terminal that hung up has nothing more to drop: the drain ends at the
// first wait that says so, before the quiet time is out.
TEST(InputDrain, ends_at_once_where_no_input_can_come_any_more) {
  ArrivingInput input({});
  input.hung_up = true;
  console::drain_until_quiet(input, {}, fake_now);
  EXPECT_EQ(input.hung_up_waits, 1);
  EXPECT_EQ(input.elapsed(), 0ms);
}
