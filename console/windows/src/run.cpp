#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/console_events.hpp"
#include "console/program.hpp"
#include "console/standard_streams.hpp"
#include "console/text_dump.hpp"
#include "console/windows_console.hpp"

namespace console {
namespace {

using windows::ConsoleState;

// What the console control handler acts on; it runs on a thread of its
// own and can reach nothing else.  It lives as long as the process: the
// handler stays installed to the end.
windows::RunEvents g_events;

// Ctrl-C and Ctrl-Break are the break key while the keys come from the
// console: Ctrl-C is a key there (processed input is off), and Ctrl-Break,
// which Windows always sends as an event, is typed into the input as the
// same key (ConsoleState::take_ctrl_c_as_key), so that both end the run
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
  ~WatchedRun() { g_events.end(); }
  WatchedRun(const WatchedRun&) = delete;
  WatchedRun& operator=(const WatchedRun&) = delete;
};

bool dumb_terminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

// The console the keys come from, opened for its output: the screens are
// drawn there while standard output goes to a file.  Null if none.
HANDLE open_console_output() {
  const HANDLE h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

}  // namespace

int run(const Program& program, const char* name) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const bool input_console = windows::is_console(input);
  const DisplayChoice choice = choose_displays({input_console, windows::is_console(output), dumb_terminal()});

  HANDLE screen = nullptr;  // where the screens are drawn, if anywhere
  bool screen_opened = false;
  if (choice.screens == ScreenPlace::StandardOutput && windows::is_write_only_console(output)) {
    // `> con`: the same console, opened for its modes too.
    screen = open_console_output();
    screen_opened = screen != nullptr;
  } else if (choice.screens == ScreenPlace::StandardOutput) {
    screen = output;
  } else if (choice.screens == ScreenPlace::KeyboardTerminal) {
    screen = open_console_output();
    screen_opened = screen != nullptr;
  }

  RunOutcome outcome;
  {
    // Before the console reports size changes to the program: this one is
    // no change of the user's.
    if (screen && windows::running_under_wine()) windows::make_room_for_sequences(screen);
    windows::Win32Console console(input_console ? input : nullptr, screen);
    ConsoleState state(console);
    const WatchedRun watched(state);
    if (!state.take()) {
      if (screen_opened) CloseHandle(screen);
      std::fprintf(stderr, "%s: this console cannot draw the screens (no virtual terminal sequences): "
                           "Windows 10 or later is needed, or Windows Terminal\n", name);
      return 1;
    }
    std::optional<windows::ConsoleKeySource> console_keys;
    std::optional<windows::PipeKeySource> pipe_keys;
    KeySource& keys = input_console ? static_cast<KeySource&>(console_keys.emplace(input, screen))
                                    : pipe_keys.emplace(input);
    std::optional<windows::ConsoleTerminal> terminal;
    std::optional<TerminalDisplay> screens;
    windows::HandleSink standard_output(output);
    std::optional<TextDumpDisplay> dump;
    if (screen) screens.emplace(terminal.emplace(screen, state), Encoding::utf8_encoding());
    if (choice.text_dump) dump.emplace(standard_output);
    outcome = run_on_displays(program, keys, screens ? &*screens : nullptr, dump ? &*dump : nullptr);
  }
  if (screen_opened) CloseHandle(screen);
  return report_outcome(outcome, name, windows::error_reason);
}

}  // namespace console
