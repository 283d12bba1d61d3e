// run_as_main() on the Windows console: what the standard handles are, and the
// console's state, keys and outputs a run on them needs, with the handler
// of the console's events.
#include <cstdlib>
#include <memory>
#include <optional>

#include "console/standard_streams.hpp"
#include "console/windows/console_cells.hpp"
#include "console/windows/console_events.hpp"
#include "console/windows/console_key_source.hpp"
#include "console/windows/console_output.hpp"
#include "console/windows/error_reason.hpp"
#include "console/windows/pipe_key_source.hpp"
#include "console/windows/win32_console.hpp"
#include "console/windows/wine.hpp"

namespace console::windows {
namespace {

// What the console control handler acts on; it runs on a thread of its
// own and can reach nothing else.  It lives as long as the process: the
// handler stays installed to the end.
RunEvents g_events;

// Ctrl-C and Ctrl-Break are the break key while the keys come from the
// console: Ctrl-C is a key there (processed input is off), and Ctrl-Break,
// which Windows always sends as an event, is typed into the input as the
// same key (ConsoleState::type_ctrl_c_as_key), so that both end the run
// with "^C" and status 255.  The console window closed, logoff and
// shutdown, and either break while the keys come from elsewhere, end the
// program at once, as Windows' own handler does (with the status it gives,
// STATUS_CONTROL_C_EXIT), once the console is put back (RunEvents).
[[noreturn]] void end_process() { ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT)); }
BOOL WINAPI on_console_event(DWORD event) { return g_events.on_event(event, end_process) ? TRUE : FALSE; }

// The events act on the run's state from before the console is changed
// until it is put back, however the run ends.  The handler, once
// installed, is never removed: removing it does not wait for a handler
// already running, and after the run's end it changes nothing a break
// could spoil.
class WatchedRun {
 public:
  explicit WatchedRun(ConsoleState& state) {
    g_events.begin(state);
    static const bool installed = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
    static_cast<void>(installed);
  }
  // Puts the console back; no event touches the state after this.
  ~WatchedRun() { g_events.end(); }
  WatchedRun(const WatchedRun&) = delete;
  WatchedRun& operator=(const WatchedRun&) = delete;
};

// The console the keys come from, opened for its output: the screens are
// drawn there while standard output goes to a file.  Null if none.
HANDLE open_console_output() {
  const HANDLE h = CreateFileW(
      L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

// The handle the run opened (null if none), closed after everything that
// uses it.
using OpenedHandle = std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)>;

class ConsoleRun : public StreamsRun {
 public:
  // `screen`: the console output the screens go to, or null; `opened`: the
  // run opened it.
  ConsoleRun(HANDLE input, bool input_console, HANDLE output, HANDLE screen, bool opened)
      : opened_(opened ? screen : nullptr, CloseHandle),
        console_(input_console ? input : nullptr, screen),
        state_(console_),
        watched_(state_),
        screen_(screen),
        standard_output_(output) {
    if (input_console)
      keys_ = std::make_unique<ConsoleKeySource>(records_.emplace(input, screen));
    else
      keys_ = std::make_unique<PipeKeySource>(input);
  }
  // The console's modes saved and set for the run, its events handled from
  // before, and the screens drawn as the console can draw them.
  void save_and_set(Drawing wanted) {
    const Drawing drawing = state_.save_and_set(wanted);
    if (!screen_) return;
    if (drawing == Drawing::Sequences)
      terminal_.emplace(screen_, state_);
    else
      cells_.emplace(state_);
  }
  Parts parts() override {
    TerminalOutput* screens = terminal_ ? &*terminal_ : nullptr;
    CellConsole* cells = cells_ ? &*cells_ : nullptr;
    return {*keys_, screens, cells, encoding_, standard_output_};
  }

 private:
  OpenedHandle opened_;
  Win32Console console_;
  ConsoleState state_;
  WatchedRun watched_;
  std::optional<Win32InputRecords> records_;  // where the keys come from the console
  std::unique_ptr<KeySource> keys_;
  HANDLE screen_;
  std::optional<ConsoleTerminal> terminal_;
  std::optional<ConsoleCells> cells_;
  HandleSink standard_output_;
  const Encoding encoding_ = Encoding::utf8_encoding();
};

// Where a run's screens go: standard output, or the console of the keys
// opened for them, and whether the run opened it.  Standard output opened
// for writing only (`> con`) is that console too, opened again for its
// modes.
struct ScreenHandle {
  HANDLE handle;
  bool opened;
};

ScreenHandle screen_for(ScreenPlace screens, HANDLE output) {
  if (screens == ScreenPlace::None) return {nullptr, false};
  if (screens == ScreenPlace::StandardOutput && !is_write_only_console(output)) return {output, false};
  const HANDLE own = open_console_output();
  return {own, own != nullptr};
}

class StandardHandles : public StandardStreams {
 public:
  bool input_is_terminal() const override { return is_console(input_); }
  bool output_is_terminal() const override { return is_console(output_); }
  void with_opened(ScreenPlace screens, const std::function<void(StreamsRun&)>& run) override {
    const ScreenHandle screen = screen_for(screens, output_);
    const Drawing wanted = drawing_asked(std::getenv("SQUARE_WINDOWS_CONSOLE"));
    // Before the console reports size changes to the program: this one is
    // no change of the user's.
    if (screen.handle && wanted == Drawing::Sequences && running_under_wine()) make_room_for_sequences(screen.handle);
    ConsoleRun opened(input_, is_console(input_), output_, screen.handle, screen.opened);
    opened.save_and_set(wanted);
    run(opened);
  }
  std::string error_reason(int error) const override { return windows::error_reason(error); }

 private:
  HANDLE input_ = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output_ = GetStdHandle(STD_OUTPUT_HANDLE);
};

}  // namespace
}  // namespace console::windows

namespace console {

int run_as_main(const Program& program, const char* name) {
  windows::StandardHandles handles;
  return run_on_standard_streams(program, handles, name);
}

}  // namespace console
