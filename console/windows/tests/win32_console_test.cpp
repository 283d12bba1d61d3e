// The key sources of the Windows console on what wine never sends: a
// stand-in console's records and window, and a real pipe that stays open.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "console/input_drain.hpp"
#include "console/io_error.hpp"
#include "console/windows/console_key_source.hpp"
#include "console/windows/pipe_key_source.hpp"

using console::Key;
using console::TerminalSize;
using namespace console::windows;

namespace {

INPUT_RECORD key_record(bool down, WORD virtual_key, wchar_t unit = 0) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  r.Event.KeyEvent.uChar.UnicodeChar = unit;
  return r;
}

INPUT_RECORD buffer_size_record() {
  INPUT_RECORD r{};
  r.EventType = WINDOW_BUFFER_SIZE_EVENT;
  r.Event.WindowBufferSizeEvent.dwSize = COORD{120, 9001};
  return r;
}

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
  void drain() override {}

  std::deque<std::vector<INPUT_RECORD>> batches;
  std::optional<TerminalSize> size = TerminalSize{25, 80};
};

const Key kRedraw = Key::of(Key::Type::Redraw);

}  // namespace

// A key is ready only once a record gives a press: the releases that follow
// a paste are none, and with them counted as a key the last frame is skipped.
TEST(ConsoleKeySource, records_that_give_no_press_leave_no_key_ready) {
  FakeConsole console;
  ConsoleKeySource keys(console);
  console.batches = {{key_record(true, '1', L'1')}, {key_record(false, '1', L'1')}, {key_record(false, VK_SHIFT)}};
  ASSERT_TRUE(keys.key_ready());
  EXPECT_EQ(keys.next_key(), Key::character('1'));
  EXPECT_FALSE(keys.key_ready());
  EXPECT_EQ(console.waiting(), 0u);  // all taken in
  console.batches = {{key_record(true, '2', L'2')}};
  EXPECT_TRUE(keys.key_ready());
  EXPECT_EQ(keys.next_key(), Key::character('2'));
}

TEST(ConsoleKeySource, a_buffer_size_event_is_a_redraw_in_its_place) {
  FakeConsole console;
  ConsoleKeySource keys(console);
  console.batches = {{key_record(true, '1', L'1'), buffer_size_record(), key_record(true, '2', L'2')}};
  EXPECT_EQ(keys.next_key(), Key::character('1'));
  EXPECT_EQ(keys.next_key(), kRedraw);
  EXPECT_EQ(keys.next_key(), Key::character('2'));
}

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

namespace {

// An anonymous pipe, both ends closed at the end of the test however it ends.
struct Pipe {
  Pipe() { EXPECT_NE(CreatePipe(&read_end, &write_end, nullptr, 0), 0); }
  ~Pipe() {
    close_write_end();
    CloseHandle(read_end);
  }
  void write(std::string_view bytes) {
    DWORD written = 0;
    ASSERT_NE(WriteFile(write_end, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr), 0);
  }
  void close_write_end() {
    if (write_end != nullptr) CloseHandle(write_end);
    write_end = nullptr;
  }
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
};

}  // namespace

// From a pipe only the bytes decide: an Esc that a pause follows is still
// the Alt of the next byte, and the Esc key once the input ends.  (A pause
// that a loaded machine shortens lets a fault through, never fails.)
TEST(PipeKeySource, a_lone_esc_from_a_pipe_waits_for_the_next_byte_or_the_end) {
  Pipe pipe;
  PipeKeySource keys(pipe.read_end);
  pipe.write("\x1b");
  std::future<Key> key = std::async(std::launch::async, [&] { return keys.next_key(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(4 * console::KeyDecoder::kEscapeTimeoutMs));
  pipe.write("x");
  EXPECT_EQ(key.get(), Key::of(Key::Type::Other));
  pipe.write("\x1b");
  pipe.close_write_end();
  EXPECT_EQ(keys.next_key(), Key::of(Key::Type::Escape));
  EXPECT_EQ(keys.next_key(), Key::of(Key::Type::StreamEnded));
}

// Bytes waiting in a pipe are keys ready, an empty pipe is none (and the
// look does not wait for it), and the end of the input gives what was
// held back at it once: the start of a byte order mark, as a key.
TEST(PipeKeySource, keys_waiting_are_ready_an_empty_pipe_is_not_and_the_end_comes_once) {
  Pipe pipe;
  PipeKeySource keys(pipe.read_end);
  std::future<bool> ready = std::async(std::launch::async, [&] { return keys.key_ready(); });
  const bool in_time = ready.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!in_time) pipe.close_write_end();  // the read waiting for ever ends, and with it the test
  ASSERT_TRUE(in_time) << "a look at an empty pipe waited for bytes";
  EXPECT_FALSE(ready.get());
  pipe.write("a");
  EXPECT_TRUE(keys.key_ready());
  EXPECT_EQ(keys.next_key(), Key::character('a'));
  Pipe cut_short;
  PipeKeySource mark_start(cut_short.read_end);
  cut_short.write("\xEF");
  std::future<Key> key = std::async(std::launch::async, [&] { return mark_start.next_key(); });
  cut_short.close_write_end();  // before or during the wait that follows the mark's first byte
  EXPECT_EQ(key.get(), Key::of(Key::Type::Other));
  EXPECT_EQ(mark_start.next_key(), Key::of(Key::Type::StreamEnded));
  pipe.close_write_end();
  EXPECT_TRUE(keys.key_ready()) << "the end of the input is there to take";
  EXPECT_EQ(keys.next_key(), Key::of(Key::Type::StreamEnded));
}

namespace {

// The keys from `input` up to the end, or none if the end does not come
// within ten seconds (the reading thread is then left to the process's end).
std::optional<std::vector<Key>> keys_to_the_end(HANDLE input) {
  auto promise = std::make_shared<std::promise<std::vector<Key>>>();
  std::future<std::vector<Key>> keys = promise->get_future();
  std::thread([input, promise] {
    PipeKeySource source(input);
    std::vector<Key> got;
    for (Key key = source.next_key(); key.type != Key::Type::StreamEnded; key = source.next_key()) got.push_back(key);
    promise->set_value(got);
  }).detach();
  if (keys.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return std::nullopt;
  return keys.get();
}

}  // namespace

// Keys from a file (squarebox < keys.txt) and from the NUL device
// (squarebox < nul), which no pipe's calls can ask: each gives its bytes
// and then its end, once.
TEST(PipeKeySource, a_file_and_the_nul_device_give_their_keys_and_then_their_end) {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  ASSERT_NE(GetTempFileNameW(folder, L"key", 0, path), 0u);
  HANDLE file = CreateFileW(path,
                            GENERIC_READ | GENERIC_WRITE,
                            0,
                            nullptr,
                            CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                            nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_NE(WriteFile(file,
                      "\xEF\xBB\xBF"
                      "ab",
                      5,
                      &written,
                      nullptr),
            0);  // a UTF-8 mark first
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  {
    PipeKeySource keys(file);
    EXPECT_TRUE(keys.key_ready());
  }
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  EXPECT_EQ(keys_to_the_end(file), (std::vector<Key>{Key::character('a'), Key::character('b')}));
  CloseHandle(file);
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  EXPECT_EQ(keys_to_the_end(nul), std::vector<Key>{});
}

// A handle that tells nothing of what it holds (a device, a FIFO under
// wine; here a mailslot, whose reads wait for a message) is not read by a
// look for keys: the look would wait there.  A read for a key takes what
// comes.
TEST(PipeKeySource, a_look_for_keys_never_reads_a_handle_that_cannot_say_what_it_holds) {
  const wchar_t* name = L"\\\\.\\mailslot\\squarebox_keys_test";
  HANDLE slot = CreateMailslotW(name, 0, MAILSLOT_WAIT_FOREVER, nullptr);
  ASSERT_NE(slot, INVALID_HANDLE_VALUE);
  HANDLE writer = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  PipeKeySource keys(slot);
  std::future<bool> ready = std::async(std::launch::async, [&] { return keys.key_ready(); });
  const bool in_time = ready.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  DWORD written = 0;
  ASSERT_NE(WriteFile(writer, "a", 1, &written, nullptr), 0);  // ends a read that waits, and with it the test
  ASSERT_TRUE(in_time) << "a look read the mailslot and waited";
  EXPECT_FALSE(ready.get());
  EXPECT_EQ(keys.next_key(), Key::character('a'));
  CloseHandle(writer);
  CloseHandle(slot);
}

// The drain at the end of a run waits on the console's input handle, which
// is signalled while records wait.  Here an event stands in for it, always
// signalled: input that keeps coming.  The drain must go on to its bound;
// a wait read the wrong way round ends it at once, and the rest of a paste
// reaches the shell.
TEST(ConsoleKeySource, the_drain_at_the_end_goes_on_while_input_keeps_coming) {
  struct Event {
    HANDLE handle = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    ~Event() { CloseHandle(handle); }
  } input_waiting;
  ASSERT_NE(input_waiting.handle, nullptr);
  Win32InputRecords records(input_waiting.handle, nullptr);
  ConsoleKeySource keys(records);
  const auto start = std::chrono::steady_clock::now();
  keys.discard_pending();
  // To its bound, give or take the clock's last millisecond.
  const console::DrainRule rule;
  EXPECT_GE(std::chrono::steady_clock::now() - start, rule.limit - rule.quiet);
}

// Wine gives the LF of a pasted CR LF as Ctrl+Enter with LF, which is what
// conhost gives for Ctrl+Enter typed.  Records that came in one read (or in
// reads that were full) are one paste.
TEST(ConsoleKeySource, an_lf_is_part_of_a_cr_lf_only_in_the_same_stretch_of_records) {
  const auto ctrl = [](INPUT_RECORD r) {
    r.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
    return r;
  };
  const std::vector<INPUT_RECORD> cr = {key_record(true, VK_RETURN, L'\r'), key_record(false, VK_RETURN, L'\r')};
  const std::vector<INPUT_RECORD> lf = {ctrl(key_record(true, VK_CONTROL)),
                                        ctrl(key_record(true, VK_RETURN, L'\n')),
                                        ctrl(key_record(false, VK_RETURN, L'\n')),
                                        key_record(false, VK_CONTROL)};
  const Key enter = Key::of(Key::Type::Enter);
  std::vector<INPUT_RECORD> full(4096 - cr.size(), key_record(false, '1', L'1'));  // releases: no keys
  full.insert(full.end(), cr.begin(), cr.end());
  struct Case {
    const char* what;
    std::deque<std::vector<INPUT_RECORD>> batches;
    int enters;
  };
  std::vector<INPUT_RECORD> pasted = cr;
  pasted.insert(pasted.end(), lf.begin(), lf.end());
  const Case cases[] = {
      {"pasted, in one read", {pasted}, 1},
      {"Ctrl+Enter typed after Enter", {cr, lf}, 2},
      {"a paste cut by a full read", {full, lf}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeConsole console;
    console.batches = c.batches;
    ConsoleKeySource keys(console);
    for (int i = 0; i < c.enters; ++i) EXPECT_EQ(keys.next_key(), enter);
    EXPECT_FALSE(keys.key_ready());
  }
}
