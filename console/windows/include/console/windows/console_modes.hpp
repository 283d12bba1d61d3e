// The Windows console's modes and code pages while a program runs: saved
// at the start, set for the program, and put back on every way out.  Pure
// C++ without <windows.h>, as console_keys.hpp; the console itself is
// reached through ConsoleControl, the Win32 calls in the real run and a
// stand-in in the tests.
//
// Verbs: save_and_set saves the console's modes and sets the program's;
// restore and end_abruptly put them back; keep_* holds what an abrupt end
// writes; type_* puts a key into the console's input.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_diff.hpp"

namespace console::windows {

// Console mode bits (wincon.h).
namespace input_mode {
inline constexpr std::uint32_t kProcessed = 0x0001, kLine = 0x0002, kEcho = 0x0004, kWindow = 0x0008, kMouse = 0x0010,
                               kVirtualTerminal = 0x0200;
}  // namespace input_mode
namespace output_mode {
inline constexpr std::uint32_t kProcessed = 0x0001, kWrapAtEndOfLine = 0x0002, kVirtualTerminal = 0x0004,
                               kNoAutoReturn = 0x0008;
}  // namespace output_mode
inline constexpr unsigned kUtf8CodePage = 65001;

// What the console's state is made of.
struct ConsoleSettings {
  std::uint32_t input_mode = 0;
  std::uint32_t output_mode = 0;
  unsigned input_code_page = 0;
  unsigned output_code_page = 0;
  friend bool operator==(const ConsoleSettings&, const ConsoleSettings&) = default;
};

// The input mode a program reads keys in: each key as it is pressed, with
// no echo, Ctrl-C a key and not a signal, no mouse; size changes reported.
std::uint32_t program_input_mode(std::uint32_t saved);
// The output mode it draws in: virtual terminal sequences, a line feed
// that does not go back to column 1, and no wrap after the last column (as
// the renderer's own sequences set it, so that a console that keeps its
// own picture of the screen, as wine's does, agrees).
std::uint32_t program_output_mode(std::uint32_t saved);

// How the screens are drawn on the console.
enum class Drawing : std::uint8_t {
  Sequences,     // virtual terminal sequences, through the terminal display
  ConsoleCalls,  // the console's own calls on the cells of its window
};

// The drawing that SQUARE_WINDOWS_CONSOLE (`setting`, null when unset) asks
// for: "legacy" asks for the console's own calls, whatever the console
// takes, for a user whose console misdraws the sequences; anything else
// leaves the choice to the console.
Drawing drawing_asked(const char* setting);

// The calls on the console.  Each `set_` gives false where the console
// refuses; `write` and the cell calls throw IoError.
class ConsoleControl {
 public:
  virtual ~ConsoleControl() = default;
  virtual bool has_input() const = 0;   // the keys come from the console
  virtual bool has_output() const = 0;  // the screens go to it
  virtual std::optional<std::uint32_t> input_mode() = 0;
  virtual std::optional<std::uint32_t> output_mode() = 0;
  virtual bool set_input_mode(std::uint32_t mode) = 0;
  virtual bool set_output_mode(std::uint32_t mode) = 0;
  virtual unsigned input_code_page() = 0;
  virtual unsigned output_code_page() = 0;
  virtual bool set_input_code_page(unsigned page) = 0;
  virtual bool set_output_code_page(unsigned page) = 0;
  virtual void write(std::string_view bytes) = 0;
  // The screens drawn with the console's own calls, in the cells of its
  // window, rows and columns from 0 (as console::CellConsole has them).
  virtual std::optional<TerminalSize> window_size() = 0;
  virtual void clear_window() = 0;
  virtual void write_cells(int row, int column, const std::vector<std::string_view>& rows) = 0;
  virtual void move_cursor(int row, int column) = 0;
  virtual void flush_input() = 0;
  // Puts a press of Ctrl-C into the console's input, after what is there.
  virtual void type_ctrl_c() = 0;
};

// The one owner of the console's state while a program runs.  Every
// write of the screens goes through it, so that an event that ends the
// program (the window closed, logoff, shutdown), which Windows
// delivers on a thread of its own, comes between two frames and not in the
// middle of one.
class ConsoleState {
 public:
  explicit ConsoleState(ConsoleControl& console) : console_(console) {}
  ~ConsoleState() { restore(); }
  ConsoleState(const ConsoleState&) = delete;
  ConsoleState& operator=(const ConsoleState&) = delete;

  // Saves the modes and code pages, then sets the program's, and gives how
  // the screens are drawn: the input mode above; for drawing with
  // sequences, where `wanted` and where the console takes them, the output
  // mode above and UTF-8 output.  A console that refuses them (a Windows
  // before 10, Windows 10's legacy console) is drawn on with its own calls
  // instead, its output's mode and code page left as they are: the calls
  // write UTF-16 into the cells, whatever they are.
  Drawing save_and_set(Drawing wanted);

  // Writes screen bytes to the console.
  void write(std::string_view bytes);
  // The bytes an abrupt end writes first; the display keeps them up to
  // date after every frame, and clears them once it has written them itself.
  void keep_restore_sequence(std::string_view bytes);

  // The console's cell calls, under the same lock as write().
  std::optional<TerminalSize> window_size();
  void clear_window();
  void write_cells(int row, int column, const std::vector<std::string_view>& rows);
  void move_cursor(int row, int column);
  // The row an abrupt end leaves the cursor on (column 0), drawing with the
  // console's calls: kept up to date as the restore sequence is.
  void keep_end_row(std::optional<int> row);

  // Ctrl-C is a key while the keys come from the console; an event for it
  // or for Ctrl-Break (Windows sends Ctrl-Break only as an event; wine
  // sends a Ctrl-C event for the Unix terminal's interrupt character; any
  // program on the console can send either) is typed into the input as
  // that key, and true returned.  False when the keys come from elsewhere.
  bool type_ctrl_c_as_key();

  // Puts back the modes and the code page that save_and_set() set, as they were.  Called again,
  // or before save_and_set(), it does nothing.
  void restore();
  // An abrupt end: the restore sequence, the modes and code pages, and the
  // typed-ahead input dropped.  The caller then ends the process; no frame
  // is written after this, even by a write already waiting for the lock.
  void end_abruptly();

 private:
  void put_back();

  ConsoleControl& console_;
  std::mutex lock_;
  std::optional<ConsoleSettings> saved_;
  bool keys_from_console_ = false;
  // What the run set, to put back.
  bool has_input_mode_ = false;
  bool has_output_mode_ = false;
  bool has_output_code_page_ = false;
  Drawing drawing_ = Drawing::Sequences;
  std::string restore_sequence_;
  std::optional<int> end_row_;
  bool ended_ = false;
};

}  // namespace console::windows
