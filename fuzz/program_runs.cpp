#include "program_runs.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks.hpp"
#include "console/byte_order_mark.hpp"
#include "console/cell_display.hpp"
#include "console/cp866.hpp"
#include "console/io_error.hpp"
#include "console/posix/terminal.hpp"
#include "console/program.hpp"
#include "terminal_emulator.hpp"

namespace fuzz {
namespace {

using console::testing::Run;
using console::testing::Shot;

class Pipe {
 public:
  Pipe() { FUZZ_REQUIRE(::pipe(fds_) == 0); }
  ~Pipe() {
    close_write_end();
    ::close(fds_[0]);
  }
  // Each object owns its two descriptors; a copy would close the same numbers a second time.
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  void close_write_end() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    // The -1 makes a second call do nothing. The destructor calls this again after an early close,
    // when the number may already belong to another descriptor.
    fds_[1] = -1;
  }

 private:
  int fds_[2];
};

// A pipe already holding all of `input`, its writing end closed: the input
// then ends, as a file or a finished producer does.
class InputPipe : public Pipe {
 public:
  // Nothing reads until the constructor returns, so the input must fit in the pipe's buffer or the
  // write would wait forever.
  explicit InputPipe(std::string_view input) {
    console::posix::write_all(write_end(), input.data(), input.size());
    close_write_end();
  }
};

// A pipe whose reading end is emptied after each call on the display, so
// that no write ever waits on a full pipe.
class OutputPipe : public Pipe {
 public:
  OutputPipe() { FUZZ_REQUIRE(::fcntl(read_end(), F_SETFL, O_NONBLOCK) == 0); }
  std::string drain() {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(read_end(), buffer, sizeof buffer)) > 0;)
      out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }
};

// The text dump of a run: the pages it writes.
class DumpThroughPipe : public console::Display {
 public:
  DumpThroughPipe() : sink_(out_.write_end()), dump_(sink_) {}
  void present(const console::Screen& screen) override { dump_.present(screen); }
  void key_wait(const console::Screen& screen) override {
    dump_.key_wait(screen);
    pages += out_.drain();
  }
  void finish(const console::Screen& screen) override {
    dump_.finish(screen);
    pages += out_.drain();
  }
  std::string pages;

 private:
  // Members are built in this order and each uses the one before: the sink takes the pipe's
  // descriptor, the dump takes the sink.
  OutputPipe out_;
  console::posix::FdSink sink_;
  console::TextDumpDisplay dump_;
};

// The terminal display, its output replayed after each update.
class TerminalThroughPipe : public console::Display {
 public:
  TerminalThroughPipe()
      : pipe_terminal_(out_.write_end()), display_(pipe_terminal_, console::Encoding::utf8_encoding()) {}
  void present(const console::Screen& screen) override {
    display_.present(screen);
    terminal_.receive(out_.drain());
    require_terminal_shows(terminal_, screen);
  }
  void finish(const console::Screen& screen) override {
    present(screen);  // brought up to date first, so that finish only puts the terminal back
    display_.finish(screen);
    terminal_.receive(out_.drain());
    FUZZ_REQUIRE(terminal_.autowrap());
    FUZZ_REQUIRE(terminal_.cursor_visible());
    FUZZ_REQUIRE(terminal_.cursor_column() == 0);
    // The shell's prompt goes on a row below everything the run left.
    for (int row = terminal_.cursor_row(); row < console::kRows; ++row)
      for (int column = 0; column < console::kColumns; ++column) FUZZ_REQUIRE(terminal_.cell(row, column) == U' ');
  }

 private:
  OutputPipe out_;
  console::posix::FdTerminal pipe_terminal_;
  console::TerminalDisplay display_;
  // Keeps its state for the whole run, so it has to receive every drained byte once and in order.
  TerminalEmulator terminal_;
};

// The cell display on a window of cells, which must show the model after
// each update.
class CellsOnGrid : public console::Display, private console::CellConsole {
 public:
  CellsOnGrid() : display_(*this) {}
  void present(const console::Screen& screen) override {
    display_.present(screen);
    FUZZ_REQUIRE(console::testing::rows(grid_.rows()) == console::screen_text(screen));
    FUZZ_REQUIRE(grid_.cursor() == std::pair(screen.cursor_row() - 1, screen.cursor_column() - 1));
  }
  void finish(const console::Screen& screen) override {
    present(screen);
    display_.finish(screen);
    FUZZ_REQUIRE(grid_.cursor().second == 0);
    // The shell's prompt goes on a row below everything the run left.
    const std::vector<std::string> rows = grid_.rows();
    for (std::size_t row = static_cast<std::size_t>(grid_.cursor().first); row < rows.size(); ++row)
      FUZZ_REQUIRE(rows[row].empty());
  }

 private:
  console::TerminalSize size() const override { return grid_.size(); }
  void clear() override { grid_.clear(); }
  void write(int row, int column, const std::vector<std::string_view>& rows) override {
    grid_.write(row, column, rows);
  }
  void move_cursor(int row, int column) override { grid_.move_cursor(row, column); }

  console::testing::CellGrid grid_;
  console::CellDisplay display_;
};

void require_shot(const Shot& shot) {
  require_screen_text(shot.text);
  FUZZ_REQUIRE(shot.column >= 1 && shot.column <= console::kColumns);
  FUZZ_REQUIRE(shot.row >= 1 && shot.row <= console::kRows);
  // The programs write no blank-showing control byte, so every trailing
  // blank is gone.
  FUZZ_REQUIRE(shot.text.find(" \n") == std::string::npos);
  // The last row has no line end after it, so the search above can't see a blank there.
  FUZZ_REQUIRE(shot.text.empty() || shot.text.back() != ' ');
}

std::string page(const std::string& text) { return text + "\n\f\n"; }

// The title is recorded once per shape and kept under the shape's address, so a shape must stay
// alive and in place between calls, as a static one does. Map entries don't move, so the returned
// reference stays good.
const std::string& title_of(const ProgramShape& shape) {
  static std::map<const ProgramShape*, std::string> titles;
  auto found = titles.find(&shape);
  if (found == titles.end()) {
    const Run run = console::testing::run_scripted(shape.program, "");
    FUZZ_REQUIRE(!run.waits.empty());
    found = titles.emplace(&shape, run.waits.front().text).first;
  }
  return found->second;
}

}  // namespace

std::string cells_of_row(const Shot& shot, int row) {
  std::size_t begin = 0;
  // Skips row - 1 line ends: none for row 1, two for row 3.
  for (int r = 1; r < row; ++r) begin = shot.text.find('\n', begin) + 1;
  // On the last row this is npos, and the length below then reaches to the end of the text.
  const std::size_t end = shot.text.find('\n', begin);
  // Converted before padding, because a Cyrillic letter is two bytes in UTF-8 but one cell here.
  std::string cells = console::cp866::from_utf8(std::string_view(shot.text).substr(begin, end - begin));
  cells.resize(console::kColumns, ' ');
  return cells;
}

namespace {

// The keys a pipe's key source hands its decoder for `input`: past a UTF-8
// byte order mark at the start; none where the input begins as UTF-16,
// which it refuses.
std::optional<std::string> keys_from_a_pipe(std::string_view input) {
  console::ByteOrderMark mark(true);
  try {
    std::string keys(mark.after_mark(input));
    keys += mark.held();
    return keys;
  } catch (const console::IoError&) {
    return std::nullopt;
  }
}

}  // namespace

int check_program_run(const ProgramShape& shape, const std::uint8_t* data, std::size_t size) {
  if (size > 32768) return 0;  // a pipe holds it whole
  check_program_run(shape, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

void check_program_run(const ProgramShape& shape, std::string_view input) {
  const std::optional<std::string> keys_input = keys_from_a_pipe(input);
  if (!keys_input) {
    // From a pipe the run ends with a read error before any key.
    InputPipe in(input);
    console::posix::FdKeySource keys(in.read_end(), console::KeyDecoder(), false);
    DumpThroughPipe dump;
    bool refused = false;
    try {
      console::run_program(shape.program, keys, dump);
    } catch (const console::IoError& error) {
      refused = std::string_view(error.kind) == "read error";
    }
    FUZZ_REQUIRE(refused);
    return;
  }
  const Run scripted = console::testing::run_scripted(shape.program, *keys_input);

  FUZZ_REQUIRE(scripted.status == 0 || scripted.status == console::Console::kBreakStatus);
  if (scripted.status != 0) FUZZ_REQUIRE(keys_input->find('\x03') != std::string::npos);
  for (const Shot& shot : scripted.waits) require_shot(shot);
  require_shot(scripted.last);
  FUZZ_REQUIRE(!scripted.waits.empty() || scripted.status != 0);
  if (!scripted.waits.empty()) FUZZ_REQUIRE(scripted.waits.front().text == title_of(shape));
  const int waits = static_cast<int>(scripted.waits.size());
  FUZZ_REQUIRE(waits <= shape.waits);
  if (scripted.status == 0) {
    FUZZ_REQUIRE(waits == shape.waits);
    FUZZ_REQUIRE(scripted.last.text == scripted.waits.back().text);
    if (shape.check_full_run) shape.check_full_run(scripted);
  }

  {
    InputPipe in(input);
    console::posix::FdKeySource keys(in.read_end(), console::KeyDecoder(), false);
    DumpThroughPipe dump;
    FUZZ_REQUIRE(console::run_program(shape.program, keys, dump) == scripted.status);
    std::string expected;
    for (const Shot& shot : scripted.waits) expected += page(shot.text);
    if (scripted.waits.empty() || scripted.last.text != scripted.waits.back().text)
      expected += page(scripted.last.text);
    FUZZ_REQUIRE(dump.pages == expected);
  }
  {
    InputPipe in(input);
    console::posix::FdKeySource keys(in.read_end(), console::KeyDecoder(), false);
    TerminalThroughPipe terminal;
    FUZZ_REQUIRE(console::run_program(shape.program, keys, terminal) == scripted.status);
  }
  {
    InputPipe in(input);
    console::posix::FdKeySource keys(in.read_end(), console::KeyDecoder(), false);
    CellsOnGrid cells;
    FUZZ_REQUIRE(console::run_program(shape.program, keys, cells) == scripted.status);
  }
}

}  // namespace fuzz
