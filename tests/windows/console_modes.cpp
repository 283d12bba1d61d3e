// Runs a program on the console this one shares with it, and writes the
// console's modes and code pages as they were before it and after it:
//
//     console_modes.exe REPORT [--break-on FILE] PROGRAM [ARGUMENTS...]
//
// REPORT gets two lines, "before ..." and "after ...".  With --break-on, the
// program runs in a process group of its own, which gets Ctrl-Break as soon
// as FILE exists.  The exit status is the program's.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string settings() {
  DWORD in = 0;
  DWORD out = 0;
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &in);
  GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &out);
  char line[128];
  std::snprintf(line, sizeof line, "input mode %#lx, output mode %#lx, input code page %u, output code page %u",
                static_cast<unsigned long>(in), static_cast<unsigned long>(out), GetConsoleCP(), GetConsoleOutputCP());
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: console_modes REPORT [--break-on FILE] PROGRAM [ARGUMENTS...]\n", stderr);
    return 2;
  }
  int first = 2;
  const wchar_t* break_on = nullptr;
  if (argc >= 5 && std::wstring(argv[2]) == L"--break-on") {
    break_on = argv[3];
    first = 4;
  }
  const std::string before = settings();

  std::wstring line = command_line(argc, argv, first);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const DWORD flags = break_on ? CREATE_NEW_PROCESS_GROUP : 0;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "console_modes: cannot start the program (error %lu)\n", GetLastError());
    return 2;
  }
  if (break_on) {
    while (GetFileAttributesW(break_on) == INVALID_FILE_ATTRIBUTES &&
           WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
    }
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, process.dwProcessId);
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
