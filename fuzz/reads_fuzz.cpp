// Line reads, word reads and key waits on any stream of key presses.
//
// The input's first bytes place a prompt and choose four operations; every
// byte after them is one key press (a terminal's bytes for the editing keys,
// every other byte a character, control bytes included, which no read may
// take).  After each operation:
//   - the text read is what the documented editing rules give for the keys
//     it took, and the read took no key past the line end that ended it;
//   - each line edited leaves the screen as it was before the line with the
//     line written as it ended up and a line end after it, whatever was
//     typed and taken back on the way: the echo leaves no debris (a scroll
//     that the typing caused stays, as on any console);
//   - nothing after the cursor is ever written;
//   - a wait takes exactly one key press and changes nothing on the screen;
//   - Ctrl-C ends the run with status 255, "^C" after the echo and the keys
//     typed ahead dropped;
//   - once the input has ended every operation returns at once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks.hpp"
#include "console/console.hpp"
#include "console/cp866.hpp"

using console::Console;
using console::Key;
using console::Screen;

namespace {

using namespace console::cp866::literals;

Key key_for_byte(unsigned char b) {
  switch (b) {
    case '\r':
    case '\n': return Key::of(Key::Type::Enter);
    case 0x7F:
    case 0x08: return Key::of(Key::Type::Backspace);
    case 0x1B: return Key::of(Key::Type::Escape);
    case '\t': return Key::of(Key::Type::Tab);
    case 0x03: return Key::of(Key::Type::Break);
    case 0x04:
    case 0x1A: return Key::of(Key::Type::EofKey);
    case 0x00: return Key::of(Key::Type::Wakeup);
    case 0x01: return Key::of(Key::Type::Other);
    case 0x02: return Key::of(Key::Type::StreamEnded);  // the stream ends here
    default: return Key::character(static_cast<char>(b));
  }
}

// Keeps the screen as the console last showed it: the screen each key
// press was read on.
class LatestScreen : public console::Display {
 public:
  void present(const Screen& screen) override { latest = screen; }
  Screen latest;
};

// One key handed to the console, and the screen shown when it was asked for.
struct Handed {
  Key key;
  Screen screen;
};

// Hands out the keys one by one and remembers each; after the last one, or
// a StreamEnded, only StreamEnded, as a key source must.
class KeyStream : public console::KeySource {
 public:
  KeyStream(std::string_view bytes, const LatestScreen& display) : display_(display) {
    for (const char b : bytes) {
      keys_.push_back(key_for_byte(static_cast<unsigned char>(b)));
      if (keys_.back().type == Key::Type::StreamEnded) {
        keys_.pop_back();
        break;
      }
    }
  }
  Key next_key() override {
    const Key key = taken_ < keys_.size() ? keys_[taken_++] : Key::of(Key::Type::StreamEnded);
    // A read or wait that asks again and again after the end never returns.
    FUZZ_REQUIRE(handed_.size() < keys_.size() + 64);
    handed_.push_back({key, display_.latest});
    return key;
  }
  void discard_pending() override {
    discarded_ = true;
    keys_.resize(taken_);
  }

  bool ended() const { return taken_ >= keys_.size(); }
  bool discarded() const { return discarded_; }
  std::size_t handed_count() const { return handed_.size(); }
  const Handed& handed(std::size_t i) const { return handed_[i]; }
  std::vector<Key> keys_handed_since(std::size_t from) const {
    std::vector<Key> out;
    for (std::size_t i = from; i < handed_.size(); ++i) out.push_back(handed_[i].key);
    return out;
  }

 private:
  const LatestScreen& display_;
  std::vector<Key> keys_;
  std::size_t taken_ = 0;
  std::vector<Handed> handed_;
  bool discarded_ = false;
};

// The editing rules, as the console's interface states them, applied to
// keys: the line as it stands at its end, how it ended, the keys it took.
struct EditedLine {
  std::string text;
  enum class End { Enter, InputEnded, Break, Unfinished } end = End::Unfinished;
  std::size_t first_key = 0;
  std::size_t keys_used = 0;
};

EditedLine edit(const std::vector<Key>& keys, std::size_t from, bool tabs) {
  EditedLine line;
  line.first_key = from;
  for (std::size_t i = from; i < keys.size(); ++i) {
    const Key& key = keys[i];
    ++line.keys_used;
    switch (key.type) {
      case Key::Type::Enter: line.end = EditedLine::End::Enter; return line;
      case Key::Type::EofKey:
      case Key::Type::StreamEnded: line.end = EditedLine::End::InputEnded; return line;
      case Key::Type::Break: line.end = EditedLine::End::Break; return line;
      case Key::Type::Backspace:
        if (!line.text.empty()) line.text.pop_back();
        break;
      case Key::Type::Escape: line.text.clear(); break;
      case Key::Type::Tab:
        if (tabs && line.text.size() < Console::kMaxLine) line.text += '\t';
        break;
      case Key::Type::Char:
        if (static_cast<unsigned char>(key.ch) >= 0x20 && line.text.size() < Console::kMaxLine) line.text += key.ch;
        break;
      default: break;
    }
  }
  return line;
}

// What a word read gives: the first word of the first line that holds one,
// and every line edited on the way to it.
struct WordRead {
  std::string word;
  std::vector<EditedLine> lines;
  bool broken = false;
};

WordRead expected_word(const std::vector<Key>& keys) {
  WordRead read;
  std::size_t at = 0;
  for (;;) {
    const EditedLine line = edit(keys, at, true);
    at += line.keys_used;
    read.lines.push_back(line);
    if (line.end == EditedLine::End::Break || line.end == EditedLine::End::Unfinished) {
      read.broken = line.end == EditedLine::End::Break;
      return read;
    }
    const auto first = line.text.find_first_not_of(" \t");
    if (first != std::string::npos) {
      const auto last = line.text.find_first_of(" \t", first);
      read.word = line.text.substr(first, last == std::string::npos ? std::string::npos : last - first);
      return read;
    }
    if (line.end == EditedLine::End::InputEnded) return read;
  }
}

bool same_screen(const Screen& a, const Screen& b) {
  if (a.cursor_column() != b.cursor_column() || a.cursor_row() != b.cursor_row()) return false;
  for (int row = 1; row <= console::kRows; ++row)
    if (a.row(row) != b.row(row)) return false;
  return true;
}

// The screen scrolled up by `rows` with the cursor moved up along with it;
// nullopt when the cursor would leave the screen.
std::optional<Screen> scrolled(const Screen& screen, int rows) {
  if (screen.cursor_row() - rows < 1) return std::nullopt;
  Screen out = screen;
  out.move_to(1, console::kRows);
  for (int n = 0; n < rows; ++n) out.line_end();  // a line end on row 25 scrolls
  out.move_to(screen.cursor_column(), screen.cursor_row() - rows);
  return out;
}

// The line's edit: the screen after it is the one before it, scrolled on by
// the typing perhaps, with the line written as it ended and a line end.
void require_clean_echo(const Screen& before, const Screen& after, const EditedLine& line) {
  std::string shown = line.text;
  for (char& c : shown)
    if (c == '\t') c = ' ';  // a tab shows as one blank
  if (line.end == EditedLine::End::Break) shown += "^C"_cp866;
  // A line of 126 characters spans three rows at most: up to two scrolls.
  for (int extra = 0; extra <= 2; ++extra) {
    std::optional<Screen> expected = scrolled(before, extra);
    if (!expected) continue;
    expected->write(shown);
    expected->line_end();
    if (same_screen(*expected, after)) return;
  }
  fuzz::invariant_broken("the screen after a line is the one before it with the line's echo", __FILE__, __LINE__);
}

// Everything after the cursor is blank: where the echo goes has never been
// written, so a character typed and taken back leaves no trace.
void require_blank_after_cursor(const Screen& screen) {
  for (int row = screen.cursor_row(); row <= console::kRows; ++row)
    for (int column = row == screen.cursor_row() ? screen.cursor_column() : 1; column <= console::kColumns; ++column)
      FUZZ_REQUIRE(screen.cell(column, row) == ' ');
}

enum class Operation { ReadLine, ReadWord, WaitKey };

Operation operation(unsigned char choice) {
  switch (choice & 3) {
    case 1: return Operation::ReadWord;
    case 2: return Operation::WaitKey;
    default: return Operation::ReadLine;
  }
}

// Checks each line of a read: `from` is the index of the read's first key,
// `end` the screen when the read ended.
void require_clean_echoes(const KeyStream& keys, std::size_t from, const std::vector<EditedLine>& lines,
                          const Screen& end) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Screen& before = keys.handed(from + lines[i].first_key).screen;
    const std::size_t next = from + lines[i].first_key + lines[i].keys_used;
    const Screen& after = i + 1 < lines.size() ? keys.handed(next).screen : end;
    require_clean_echo(before, after, lines[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int column = 1 + data[0] % console::kColumns;
  const int row = 1 + data[1] % console::kRows;
  const unsigned char choices = data[2];
  LatestScreen display;
  KeyStream keys(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3), display);
  Console con(keys, display);
  con.move_to(column, row);
  con.put('>');

  for (int n = 0; n < 4; ++n) {
    const Operation op = operation(static_cast<unsigned char>(choices >> (2 * n)));
    const Screen before = con.screen();
    const std::size_t from = keys.handed_count();
    const bool ended_before = keys.ended();
    std::optional<std::string> got;
    int status = 0;
    try {
      if (op == Operation::ReadLine) got = con.read_line();
      if (op == Operation::ReadWord) got = con.read_word();
      if (op == Operation::WaitKey) con.wait_key();
    } catch (const console::ProgramExit& exit) {
      status = exit.status;
    }
    const Screen& after = con.screen();
    const std::vector<Key> used = keys.keys_handed_since(from);
    fuzz::require_screen(after);
    require_blank_after_cursor(after);
    FUZZ_REQUIRE(!used.empty());
    if (ended_before) FUZZ_REQUIRE(used.size() == 1 && used[0].type == Key::Type::StreamEnded);
    FUZZ_REQUIRE(status == 0 || status == Console::kBreakStatus);

    bool broken = false;
    if (op == Operation::WaitKey) {
      std::size_t wakeups = 0;
      while (wakeups < used.size() && used[wakeups].type == Key::Type::Wakeup) ++wakeups;
      FUZZ_REQUIRE(wakeups + 1 == used.size());  // exactly one key press
      broken = used.back().type == Key::Type::Break;
      if (broken)
        require_clean_echo(before, after, EditedLine{"", EditedLine::End::Break, 0, 0});
      else
        FUZZ_REQUIRE(same_screen(before, after));
    } else if (op == Operation::ReadLine) {
      const EditedLine line = edit(used, 0, false);
      FUZZ_REQUIRE(line.end != EditedLine::End::Unfinished);  // it ended at a line end
      FUZZ_REQUIRE(line.keys_used == used.size());            // and took nothing past it
      broken = line.end == EditedLine::End::Break;
      if (!broken) FUZZ_REQUIRE(got.has_value() && *got == line.text && got->size() <= Console::kMaxLine);
      require_clean_echoes(keys, from, {line}, after);
    } else {
      const WordRead read = expected_word(used);
      const EditedLine& last = read.lines.back();
      FUZZ_REQUIRE(last.end != EditedLine::End::Unfinished);
      FUZZ_REQUIRE(last.first_key + last.keys_used == used.size());
      broken = read.broken;
      if (!broken) {
        FUZZ_REQUIRE(got.has_value() && *got == read.word && got->size() <= Console::kMaxLine);
        FUZZ_REQUIRE(got->find_first_of(" \t") == std::string::npos);
      }
      require_clean_echoes(keys, from, read.lines, after);
    }
    FUZZ_REQUIRE(broken == (status == Console::kBreakStatus));
    if (broken) {
      FUZZ_REQUIRE(keys.discarded() && keys.ended());
      break;
    }
  }
  return 0;
}
