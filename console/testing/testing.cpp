#include "console/testing.hpp"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "console/cp866.hpp"

#include "console/program.hpp"

namespace console {

void PrintTo(const Key& key, std::ostream* out) {
  *out << name_of(key.type);
  if (key.type != Key::Type::Char && key.ch == 0) return;
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(key.ch);
  *out << " 0x" << kHex[byte >> 4] << kHex[byte & 0xF];
  if (byte >= 0x20 && byte < 0x7F) *out << " '" << key.ch << "'";
}

}  // namespace console

namespace console::testing {

ScriptedKeys::ScriptedKeys(std::vector<std::string_view> bursts)
    : KeyLoop(Timing::Keyboard), bursts_(std::move(bursts)) {}

// Once the bursts are all typed, the input ends.
ScriptedKeys::Read ScriptedKeys::read_input() { return typed_ == bursts_.size() ? Read::Ended : Read::None; }

// Each wait types the next burst; the pause after it (but the last) times
// out whatever it left pending.
ScriptedKeys::Waited ScriptedKeys::wait_input(int) {
  decoder_.feed(bursts_[typed_++]);
  if (typed_ < bursts_.size()) decoder_.elapse(KeyDecoder::kEscapeTimeoutMs);
  return Waited::Input;
}

Shot RecordingDisplay::shot(const Screen& screen) {
  return {screen_text(screen), screen.cursor_column(), screen.cursor_row()};
}

Run run_scripted(const Program& program, std::string_view input) { return run_typed(program, {input}); }

Run run_typed(const Program& program, std::vector<std::string_view> bursts) {
  ScriptedKeys keys(std::move(bursts));
  RecordingDisplay display;
  const int status = run_program(program, keys, display);
  return {status, std::move(display.waits), std::move(display.last)};
}

namespace {

template <typename Lines>
std::string join_rows(const Lines& lines) {
  if (lines.size() > static_cast<std::size_t>(kRows)) throw std::invalid_argument("a screen has 25 rows");
  std::string out;
  int count = 0;
  for (const std::string_view line : lines) {
    if (count++ > 0) out += '\n';
    out += line.substr(0, line.find_last_not_of(' ') + 1);  // npos + 1 == 0
  }
  for (int n = std::max(count, 1); n < kRows; ++n) out += '\n';
  return out;
}

}  // namespace

std::string rows(std::initializer_list<std::string_view> lines) { return join_rows(lines); }

std::string rows(const std::vector<std::string>& lines) { return join_rows(lines); }

std::string write_over(std::string_view row, int column, std::string_view text) {
  std::string cells = cp866::from_utf8(row);
  const std::string over = cp866::from_utf8(text);
  const auto from = static_cast<std::size_t>(column - 1);
  if (cells.size() < from + over.size()) cells.resize(from + over.size(), ' ');
  cells.replace(from, over.size(), over);
  return cp866::to_utf8(cells);
}

CellGrid::CellGrid(TerminalSize size)
    : size_(size),
      cells_(static_cast<std::size_t>(size.rows), std::string(static_cast<std::size_t>(size.columns), '.')) {}

void CellGrid::clear() {
  for (std::string& row : cells_) row.assign(row.size(), ' ');
}

void CellGrid::write(int row, int column, const std::vector<std::string_view>& rows) {
  for (const std::string_view cells : rows) {
    if (row < 0 || row >= size_.rows || column < 0 || column + static_cast<int>(cells.size()) > size_.columns ||
        cells.size() != rows.front().size())
      throw std::out_of_range("cells written outside the window at row " + std::to_string(row) + ", column " +
                              std::to_string(column));
    cells_[static_cast<std::size_t>(row++)].replace(static_cast<std::size_t>(column), cells.size(), cells);
  }
}

void CellGrid::move_cursor(int row, int column) {
  if (row < 0 || row > size_.rows || column < 0 || column >= size_.columns)
    throw std::out_of_range("the cursor moved outside the window to row " + std::to_string(row) + ", column " +
                            std::to_string(column));
  if (row == size_.rows) {
    cells_.erase(cells_.begin());
    cells_.emplace_back(static_cast<std::size_t>(size_.columns), ' ');
    --row;
  }
  cursor_ = {row, column};
}

std::vector<std::string> CellGrid::rows() const {
  std::vector<std::string> out;
  for (const std::string& row : cells_) {
    std::string text = cp866::to_utf8(row);
    text.erase(text.find_last_not_of(' ') + 1);
    out.push_back(text);
  }
  return out;
}

}  // namespace console::testing
