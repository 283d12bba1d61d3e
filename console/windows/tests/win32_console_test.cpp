// The key sources of the Windows console on what wine never sends: a
// stand-in console's records and window.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <vector>

#include "console/io_error.hpp"
#include "console/windows_console.hpp"

using console::Key;
using console::TerminalSize;
using namespace console::windows;

namespace {

// A console whose reads each take one batch of records, as they arrived.
class FakeConsole : public ConsoleInputRecords {
 public:
  DWORD read(INPUT_RECORD* records, DWORD room) override {
    // The real read would wait for ever.
    if (batches.empty()) throw console::IoError{"read error: no record will come", 0};
    std::vector<INPUT_RECORD> batch = batches.front();
    batches.pop_front();
    EXPECT_LE(batch.size(), room);
    std::copy(batch.begin(), batch.end(), records);
    return static_cast<DWORD>(batch.size());
  }
  DWORD waiting() override {
    DWORD n = 0;
    for (const auto& batch : batches) n += static_cast<DWORD>(batch.size());
    return n;
  }
  std::optional<TerminalSize> window() override { return size; }

  std::deque<std::vector<INPUT_RECORD>> batches;
  std::optional<TerminalSize> size = TerminalSize{25, 80};
};

const Key kRedraw = Key::of(Key::Type::Redraw);

}  // namespace

// conhost sends no event when only the window on its tall buffer changes.
TEST(ConsoleKeySource, a_change_of_the_windows_size_before_a_frame_is_a_redraw) {
  FakeConsole console;
  ConsoleKeySource keys(console);
  EXPECT_FALSE(keys.key_ready());
  console.size = TerminalSize{40, 80};
  ASSERT_TRUE(keys.key_ready());
  EXPECT_EQ(keys.next_key(), kRedraw);
  EXPECT_FALSE(keys.key_ready());
  console.size = TerminalSize{40, 100};
  EXPECT_TRUE(keys.key_ready());
  EXPECT_EQ(keys.next_key(), kRedraw);
  console.size.reset();  // no screens drawn on the console
  EXPECT_FALSE(keys.key_ready());
}
