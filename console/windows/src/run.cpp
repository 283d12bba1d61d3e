// run() on the Windows console: what the standard handles are, and the
// console's state, keys and outputs a run on them takes, with the handler
// of the console's events.
#include <atomic>
#include <memory>
#include <optional>

#include "console/standard_streams.hpp"
#include "console/windows/windows_console.hpp"

namespace console::windows {
namespace {

// The state the console control handler acts on; it runs on a thread of
// its own and can reach nothing else.
std::atomic<ConsoleState*> g_active{nullptr};

// Ctrl-C and Ctrl-Break are the break key while the keys come from the
// console: Ctrl-C is a key there (processed input is off), and Ctrl-Break,
// which Windows always sends as an event, is typed into the input as the
// same key (ConsoleState::take_ctrl_c_as_key), so that both end the run
// with "^C" and status 255.  The console window closed, logoff and
// shutdown, and either break while the keys come from elsewhere, end the
// program at once, as Windows' own handler does (with the status it gives,
// STATUS_CONTROL_C_EXIT), once the console is put back.
BOOL WINAPI on_console_event(DWORD event) {
  ConsoleState* state = g_active.load();
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (state && state->take_ctrl_c_as_key()) return TRUE;
      [[fallthrough]];
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      if (state) state->end_abruptly();
      ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    default:
      return FALSE;
  }
}

// The handler is in place for as long as the console's state is taken.
class ConsoleEvents {
 public:
  explicit ConsoleEvents(ConsoleState& state) {
    g_active.store(&state);
    SetConsoleCtrlHandler(on_console_event, TRUE);
  }
  ~ConsoleEvents() {
    SetConsoleCtrlHandler(on_console_event, FALSE);
    g_active.store(nullptr);
  }
  ConsoleEvents(const ConsoleEvents&) = delete;
  ConsoleEvents& operator=(const ConsoleEvents&) = delete;
};

// The console the keys come from, opened for its output: the screens are
// drawn there while standard output goes to a file.  Null if none.
HANDLE open_console_output() {
  const HANDLE h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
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
        standard_output_(output) {
    if (input_console)
      keys_ = std::make_unique<ConsoleKeySource>(input);
    else
      keys_ = std::make_unique<PipeKeySource>(input);
    if (screen) terminal_.emplace(screen, state_);
  }
  // The console's modes taken for the run, and its events handled; false
  // when it cannot draw the screens.
  bool take() {
    if (!state_.take()) return false;
    events_.emplace(state_);
    return true;
  }
  void restore() override { state_.restore(); }
  Parts parts() override {
    TerminalOutput* screens = terminal_ ? &*terminal_ : nullptr;
    return {*keys_, screens, encoding_, standard_output_};
  }

 private:
  OpenedHandle opened_;
  Win32Console console_;
  ConsoleState state_;
  std::optional<ConsoleEvents> events_;
  std::unique_ptr<KeySource> keys_;
  std::optional<ConsoleTerminal> terminal_;
  HandleSink standard_output_;
  const Encoding encoding_ = Encoding::utf8_encoding();
};

class StandardHandles : public StandardStreams {
 public:
  bool input_is_terminal() const override { return is_console(input_); }
  bool output_is_terminal() const override { return is_console(output_); }
  bool take(ScreenPlace screens, const std::function<void(StreamsRun&)>& run, std::string& refusal) override {
    const bool own_screen = screens == ScreenPlace::KeyboardTerminal;
    HANDLE screen = own_screen ? open_console_output() : screens == ScreenPlace::StandardOutput ? output_ : nullptr;
    // Before the console reports size changes to the program: this one is
    // no change of the user's.
    if (screen && running_under_wine()) make_room_for_sequences(screen);
    ConsoleRun taken(input_, is_console(input_), output_, screen, own_screen && screen);
    if (!taken.take()) {
      refusal = "this console cannot draw the screens (no virtual terminal sequences): "
                "Windows 10 or later is needed, or Windows Terminal";
      return false;
    }
    run(taken);
    return true;
  }
  std::string error_reason(int error) const override { return windows::error_reason(error); }

 private:
  HANDLE input_ = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output_ = GetStdHandle(STD_OUTPUT_HANDLE);
};

}  // namespace
}  // namespace console::windows

namespace console {

int run(const Program& main, const char* program_name) {
  windows::StandardHandles handles;
  return run_on_standard_streams(main, handles, program_name);
}

}  // namespace console
