// Line reads, word reads and key waits on any stream of key presses.
//
// The input's first bytes place a prompt and choose four operations; every
// byte after them is one key press (a terminal's bytes for the editing keys,
// every other byte a character, control bytes included, which no read may
// take).  After each operation, properties that hold whatever was typed:
//   - a read ends at the first key that ends a line (Enter, Ctrl-D or
//     Ctrl-Z, the input's end, Ctrl-C) and takes no key past it;
//   - what it gives is at most 126 characters, none of them a control
//     character, each one typed, in the order typed; with nothing taken
//     back and no more typed than fits, exactly what was typed;
//   - a line read leaves the screen as it was before the line with the
//     text it gave written and a line end after it, whatever was typed and
//     taken back on the way: the echo leaves no debris (a scroll that the
//     typing caused stays, as on any console);
//   - a word has no blank or tab in it, shows on the screen, and is empty
//     only when the input ended;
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
#include "console/control_keys.hpp"
#include "console/cp866.hpp"

using console::Console;
using console::Key;
using console::Screen;

namespace {

using namespace console::cp866::literals;

// Three bytes stand for what only key sources give; a control byte that
// is a key on a terminal is that key, and every other byte a character.
Key key_for_byte(unsigned char b) {
  switch (b) {
    case 0x00:
      return Key::of(Key::Type::Wakeup);
    case 0x01:
      return Key::of(Key::Type::Other);
    case 0x02:
      return Key::of(Key::Type::StreamEnded);  // the stream ends here
    default:
      break;
  }
  const Key key = console::control_character_key(b);
  return key.type == Key::Type::Other ? Key::character(static_cast<char>(b)) : key;
}

// Hands out the keys one by one and remembers each; after the last one, or
// a StreamEnded, only StreamEnded, as a key source must.
class KeyStream : public console::KeySource {
 public:
  explicit KeyStream(std::string_view bytes) {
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
    handed_.push_back(key);
    return key;
  }
  void discard_pending() override {
    discarded_ = true;
    keys_.resize(taken_);
  }

  bool ended() const { return taken_ >= keys_.size(); }
  bool discarded() const { return discarded_; }
  std::size_t handed_count() const { return handed_.size(); }
  std::vector<Key> keys_handed_since(std::size_t from) const {
    return {handed_.begin() + static_cast<std::ptrdiff_t>(from), handed_.end()};
  }

 private:
  std::vector<Key> keys_;
  std::size_t taken_ = 0;
  std::vector<Key> handed_;
  bool discarded_ = false;
};

bool ends_line(const Key& key) {
  return key.type == Key::Type::Enter || key.type == Key::Type::EofKey || key.type == Key::Type::StreamEnded ||
         key.type == Key::Type::Break;
}

bool ends_input(const Key& key) { return key.type == Key::Type::EofKey || key.type == Key::Type::StreamEnded; }

// The characters typed among `keys` (tabs too, where they type).
std::string typed_characters(const std::vector<Key>& keys, bool tabs) {
  std::string out;
  for (const Key& key : keys) {
    if (key.type == Key::Type::Char && static_cast<unsigned char>(key.ch) >= 0x20) out += key.ch;
    if (key.type == Key::Type::Tab && tabs) out += '\t';
  }
  return out;
}

// Whether any of `keys` may have taken characters back: any key but one
// that types, types nothing (Other), ends the line or is one the console
// passes over (Wakeup, Redraw), so that an editing key added to the
// console is counted here without a word.
bool took_back(const std::vector<Key>& keys) {
  for (const Key& key : keys) {
    const Key::Type t = key.type;
    const bool passive = t == Key::Type::Char || t == Key::Type::Tab || t == Key::Type::Other ||
                         t == Key::Type::Wakeup || t == Key::Type::Redraw;
    if (!passive && !ends_line(key)) return true;
  }
  return false;
}

bool is_subsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (const char c : whole)
    if (at < part.size() && part[at] == c) ++at;
  return at == part.size();
}

// What any read gives: short enough, no control character, and made of
// the characters typed, in order.
void require_typed(const std::string& got, const std::vector<Key>& used, bool tabs) {
  FUZZ_REQUIRE(got.size() <= Console::kMaxLine);
  for (const char c : got) FUZZ_REQUIRE(static_cast<unsigned char>(c) >= 0x20 || (tabs && c == '\t'));
  FUZZ_REQUIRE(is_subsequence(got, typed_characters(used, tabs)));
}

bool shows(const Screen& screen, std::string_view text) {
  std::string cells;
  for (int row = 1; row <= console::kRows; ++row) cells += screen.row(row);  // a word may wrap
  return cells.find(text) != std::string::npos;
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
void require_clean_echo(const Screen& before, const Screen& after, std::string_view shown) {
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
    case 1:
      return Operation::ReadWord;
    case 2:
      return Operation::WaitKey;
    default:
      return Operation::ReadLine;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int column = 1 + data[0] % console::kColumns;
  const int row = 1 + data[1] % console::kRows;
  const unsigned char choices = data[2];
  struct : console::Display {
    void present(const Screen&) override {}
  } display;
  KeyStream keys(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3));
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
        require_clean_echo(before, after, "^C"_cp866);
      else
        FUZZ_REQUIRE(same_screen(before, after));
    } else {
      const bool word = op == Operation::ReadWord;
      // A word read goes on over lines without a word; a line read ends at
      // the first line end.  Either takes nothing past the one it ends at.
      FUZZ_REQUIRE(ends_line(used.back()));
      if (!word)
        for (std::size_t i = 0; i + 1 < used.size(); ++i) FUZZ_REQUIRE(!ends_line(used[i]));
      for (std::size_t i = 0; i + 1 < used.size(); ++i)
        FUZZ_REQUIRE(!ends_input(used[i]) && used[i].type != Key::Type::Break);
      broken = used.back().type == Key::Type::Break;
      if (!broken) {
        FUZZ_REQUIRE(got.has_value());
        require_typed(*got, used, word);
      }
      if (!word && !broken) {
        const std::string typed = typed_characters(used, false);
        if (!took_back(used) && typed.size() <= Console::kMaxLine) FUZZ_REQUIRE(*got == typed);
        require_clean_echo(before, after, *got);
      }
      if (word && !broken) {
        FUZZ_REQUIRE(got->find_first_of(" \t") == std::string::npos);
        FUZZ_REQUIRE(!got->empty() || ends_input(used.back()));
        FUZZ_REQUIRE(shows(after, *got));
      }
      FUZZ_REQUIRE(after.cursor_column() == 1);  // the line end after the echo
    }
    FUZZ_REQUIRE(broken == (status == Console::kBreakStatus));
    if (broken) {
      FUZZ_REQUIRE(shows(after, "^C"_cp866));
      FUZZ_REQUIRE(keys.discarded() && keys.ended());
      break;
    }
  }
  return 0;
}
