// Runs a program on the console this one shares with it, and writes the
// console's modes and code pages as they were before it and after it:
//
//     console_modes.exe REPORT PROGRAM [ARGUMENTS...]
//
// REPORT gets two lines, "before ..." and "after ...".  The exit status is
// the program's.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The console's own input and output, whatever the standard handles are.
DWORD mode_of(const wchar_t* name) {
  const HANDLE h = CreateFileW(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (h != INVALID_HANDLE_VALUE) {
    GetConsoleMode(h, &mode);
    CloseHandle(h);
  }
  return mode;
}

std::string settings() {
  const DWORD in = mode_of(L"CONIN$");
  const DWORD out = mode_of(L"CONOUT$");
  char line[128];
  std::snprintf(line,
                sizeof line,
                "input mode %#lx, output mode %#lx, input code page %u, output code page %u",
                static_cast<unsigned long>(in),
                static_cast<unsigned long>(out),
                GetConsoleCP(),
                GetConsoleOutputCP());
  return line;
}

// The command line from argument `first` on, as CreateProcessW takes it.
std::wstring command_line(int argc, wchar_t** argv, int first) {
  std::wstring line;
  for (int i = first; i < argc; ++i) {
    if (!line.empty()) line += L' ';
    line += L'"';
    line += argv[i];
    line += L'"';
  }
  return line;
}

// Ctrl-C and Ctrl-Break are the program's: this one only waits for it to end.
BOOL WINAPI ignore_event(DWORD) { return TRUE; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: console_modes REPORT PROGRAM [ARGUMENTS...]\n", stderr);
    return 2;
  }
  const int first = 2;
  const std::string before = settings();
  SetConsoleCtrlHandler(ignore_event, TRUE);

  std::wstring line = command_line(argc, argv, first);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "console_modes: cannot start the program (error %lu)\n", GetLastError());
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);

  FILE* report = _wfopen(argv[1], L"w");
  if (report == nullptr) return 2;
  std::fprintf(report, "before %s\nafter %s\n", before.c_str(), settings().c_str());
  std::fclose(report);
  return static_cast<int>(status);
}
