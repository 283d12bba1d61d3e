#include "console/windows/console_keys.hpp"

#include <algorithm>

#include "console/control_keys.hpp"
#include "console/cp866.hpp"

namespace console::windows {
namespace {

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Keys that change what other keys do, or belong to an input method: alone
// they are no key press, as on a Unix terminal, which is sent nothing.
bool is_modifier(std::uint16_t key) {
  return key == vk::kShift || key == vk::kControl || key == vk::kMenu || key == vk::kCapital || key == vk::kNumLock ||
         key == vk::kScroll || key == vk::kLeftWindows || key == vk::kRightWindows ||
         (key >= vk::kLeftShift && key <= vk::kRightMenu) || key == vk::kProcessKey || (key >= 0x15 && key <= 0x1A) ||
         (key >= 0x1C && key <= 0x1F);  // input method keys
}

// Keys a Unix terminal sends nothing for: the Menu key, Sleep, and the
// browser, volume, media and launch keys.
bool sends_nothing(std::uint16_t key) {
  return key == vk::kApps || key == vk::kSleep || (key >= vk::kBrowserBack && key <= vk::kLaunchApp2);
}

// A key of the typing area that gives no character, with neither Ctrl nor
// Alt held, is a dead key: its accent goes to the character of the next key.
bool is_dead_key(const KeyEventRecord& record) {
  const std::uint16_t key = record.virtual_key;
  const bool typing_area = key == ' ' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
                           (key >= vk::kOem1 && key <= vk::kOem3) || (key >= vk::kOem4 && key <= vk::kOem8) ||
                           key == vk::kOem102;
  const std::uint32_t ctrl_or_alt =
      control_key::kLeftAlt | control_key::kRightAlt | control_key::kLeftCtrl | control_key::kRightCtrl;
  return typing_area && record.unicode_char == 0 && (record.control_keys & ctrl_or_alt) == 0;
}

}  // namespace

void ConsoleKeyMapper::key_event(const KeyEventRecord& record) {
  const bool line_feed = record.key_down && record.unicode_char == u'\n';
  const std::optional<Key> key = press(record);
  if (!key) return;
  // A line feed right after Enter ends the same line: CR LF counts once,
  // as a pasted Windows line end, or a terminal's, arrives.
  const bool same_line_end = line_feed && after_enter_;
  after_enter_ = *key == Key::of(Key::Type::Enter) && !line_feed;
  if (same_line_end) return;
  for (int i = 0; i < std::max<int>(1, record.repeat_count); ++i) keys_.push_back(*key);
}

std::optional<Key> ConsoleKeyMapper::next() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<Key> ConsoleKeyMapper::press(const KeyEventRecord& record) {
  const char16_t unit = record.unicode_char;
  // A character typed as Alt and its code on the number pad comes when Alt
  // is let go; every other key is taken as it goes down.
  if (!record.key_down) return record.virtual_key == vk::kMenu && unit != 0 ? character(unit) : std::nullopt;
  if (is_modifier(record.virtual_key)) return std::nullopt;
  if (sends_nothing(record.virtual_key) || is_dead_key(record)) return std::nullopt;
  if (!is_low_surrogate(unit)) high_surrogate_ = 0;  // a first half with no second

  const bool alt = (record.control_keys & (control_key::kLeftAlt | control_key::kRightAlt)) != 0;
  const bool ctrl = (record.control_keys & (control_key::kLeftCtrl | control_key::kRightCtrl)) != 0;
  // AltGr, which types the third character of a key on many layouts, is
  // Ctrl and right Alt at once.
  const bool alt_gr = alt && ctrl && unit >= 0x20 && unit != 0x7F;  // a character, not DEL
  if (alt && !alt_gr) return Key::of(Key::Type::Other);
  switch (record.virtual_key) {
    case vk::kReturn:
      return Key::of(Key::Type::Enter);
    case vk::kBack:
      return Key::of(Key::Type::Backspace);
    case vk::kEscape:
      return Key::of(Key::Type::Escape);
    case vk::kTab:  // Shift-Tab is a key of its own, which types nothing
      return Key::of((record.control_keys & control_key::kShift) ? Key::Type::Other : Key::Type::Tab);
    default:
      break;
  }
  if (unit != 0) return character(unit);
  // Ctrl with a letter that the layout gave no character.
  if (ctrl && record.virtual_key >= 'A' && record.virtual_key <= 'Z')
    return control_character_key(static_cast<char32_t>(record.virtual_key - 'A' + 1));
  return Key::of(Key::Type::Other);  // function, cursor and editing keys
}

std::optional<Key> ConsoleKeyMapper::character(char16_t unit) {
  char32_t c = unit;
  if (is_high_surrogate(unit)) {
    high_surrogate_ = unit;
    return std::nullopt;
  }
  if (is_low_surrogate(unit)) {
    if (high_surrogate_ == 0) return Key::of(Key::Type::Other);  // a second half alone
    c = 0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) + (c - 0xDC00);
    high_surrogate_ = 0;
  }
  if (c < 0x20 || c == 0x7F) return control_character_key(c);
  const int byte = cp866::from_unicode(c);
  return byte < 0 ? Key::of(Key::Type::Other) : Key::character(static_cast<char>(byte));
}

}  // namespace console::windows
