// Key event records of the Windows console, as ReadConsoleInputW gives
// them, and the keys they are.
#include "console/windows/console_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp866.hpp"
#include "console/testing.hpp"

using console::Key;
using console::windows::ConsoleKeyMapper;
using console::windows::KeyEventRecord;
namespace vk = console::windows::vk;
namespace control_key = console::windows::control_key;
using namespace console::cp866::literals;

namespace {

KeyEventRecord down(std::uint16_t virtual_key, char16_t unit = 0, std::uint32_t control_keys = 0) {
  return {true, 1, virtual_key, unit, control_keys};
}
KeyEventRecord up(std::uint16_t virtual_key, char16_t unit = 0, std::uint32_t control_keys = 0) {
  return {false, 1, virtual_key, unit, control_keys};
}

std::vector<Key> keys_of(const std::vector<KeyEventRecord>& records) {
  ConsoleKeyMapper mapper;
  for (const KeyEventRecord& r : records) mapper.key_event(r);
  std::vector<Key> keys;
  while (auto key = mapper.next()) keys.push_back(*key);
  return keys;
}

const Key kOther = Key::of(Key::Type::Other);
Key typed(std::string_view one_cp866_character) { return Key::character(one_cp866_character[0]); }

}  // namespace

TEST(ConsoleKeys, each_press_is_the_key_a_unix_terminal_gives_for_it) {
  constexpr std::uint32_t kCtrl = control_key::kLeftCtrl;
  constexpr std::uint32_t kAlt = control_key::kLeftAlt;
  constexpr std::uint32_t kAltGr = control_key::kLeftCtrl | control_key::kRightAlt;
  struct Case {
    const char* what;
    std::vector<KeyEventRecord> records;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"a digit, and its release", {down('5', u'5'), up('5', u'5')}, {Key::character('5')}},
      {"a capital letter",
       {down(vk::kShift, 0, control_key::kShift), down('Q', u'Q', control_key::kShift)},
       {Key::character('Q')}},
      {"Cyrillic letters",
       {down('Q', u'й'), down(0xC0, u'Ё', control_key::kShift)},
       {typed("й"_cp866), typed("Ё"_cp866)}},
      {"a character code page 866 lacks", {down('E', u'€', kAltGr)}, {kOther}},
      {"AltGr types its character", {down('Q', u'@', kAltGr)}, {Key::character('@')}},
      {"Enter, Backspace, Esc, Tab",
       {down(vk::kReturn, u'\r'), down(vk::kBack, u'\b'), down(vk::kEscape, 0x1B), down(vk::kTab, u'\t')},
       {Key::of(Key::Type::Enter), Key::of(Key::Type::Backspace), Key::of(Key::Type::Escape), Key::of(Key::Type::Tab)}},
      {"Shift-Tab types nothing", {down(vk::kTab, u'\t', control_key::kShift)}, {kOther}},
      {"function, cursor and editing keys",
       {down(vk::kF1),
        down(vk::kF12),
        down(vk::kUp),
        down(vk::kLeft),
        down(vk::kHome),
        down(vk::kEnd),
        down(vk::kInsert),
        down(vk::kDelete),
        down(vk::kPrior),
        down(vk::kNext)},
       std::vector<Key>(10, kOther)},
      {"Alt with a letter, a cursor key, Enter",
       {down('X', u'x', kAlt), down(vk::kUp, 0, kAlt), down(vk::kReturn, u'\r', kAlt)},
       {kOther, kOther, kOther}},
      {"Ctrl-C, Ctrl-D, Ctrl-Z",
       {down('C', 0x03, kCtrl), down('D', 0x04, kCtrl), down('Z', 0x1A, kCtrl)},
       {Key::of(Key::Type::Break), Key::of(Key::Type::EofKey), Key::of(Key::Type::EofKey)}},
      {"Ctrl with a letter the layout gave no character", {down('C', 0, kCtrl)}, {Key::of(Key::Type::Break)}},
      {"Ctrl-H, Ctrl-J, Ctrl-[ and other control characters",
       {down('H', 0x08, kCtrl), down('J', 0x0A, kCtrl), down(0xDB, 0x1B, kCtrl), down('B', 0x02, kCtrl)},
       {Key::of(Key::Type::Backspace), Key::of(Key::Type::Enter), Key::of(Key::Type::Escape), kOther}},
      {"modifiers and lock keys alone",
       {down(vk::kShift),
        down(vk::kControl),
        down(vk::kMenu),
        down(vk::kCapital),
        down(vk::kNumLock),
        up(vk::kShift),
        up(vk::kMenu)},
       {}},
      {"a key held down repeats",
       {KeyEventRecord{true, 3, 'Z', u'z', 0}},
       {Key::character('z'), Key::character('z'), Key::character('z')}},
      {"CR LF is one Enter, and LF alone one too",
       {down(vk::kReturn, u'\r'),
        up(vk::kReturn, u'\r'),
        down('J', u'\n', kCtrl),
        down('J', u'\n', kCtrl),
        down(vk::kReturn, u'\r'),
        down('1', u'1'),
        down('J', u'\n', kCtrl)},
       {Key::of(Key::Type::Enter),
        Key::of(Key::Type::Enter),
        Key::of(Key::Type::Enter),
        Key::character('1'),
        Key::of(Key::Type::Enter)}},
      {"Alt and a code on the number pad: the character comes as Alt is let go",
       {down(vk::kMenu, 0, kAlt), down(0x61, 0, kAlt), up(0x61, 0, kAlt), up(vk::kMenu, u'Ж')},
       {kOther, typed("Ж"_cp866)}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.records), c.keys) << c.what;
}

TEST(ConsoleKeys, the_halves_of_a_surrogate_pair_are_one_character) {
  // U+1F600, which code page 866 lacks: one key that types nothing.
  EXPECT_EQ(keys_of({down(0, 0xD83D), down(0, 0xDE00), down('A', u'a')}),
            (std::vector<Key>{kOther, Key::character('a')}));
  // With key releases between the halves, as an input method sends them.
  EXPECT_EQ(keys_of({down(0, 0xD83D), up(0, 0xD83D), down(0, 0xDE00), up(0, 0xDE00)}), std::vector<Key>{kOther});
  // A half alone.
  EXPECT_EQ(keys_of({down(0, 0xDE00)}), std::vector<Key>{kOther});
  EXPECT_EQ(keys_of({down(0, 0xD83D), down('A', u'a')}), std::vector<Key>{Key::character('a')});
}

TEST(ConsoleKeys, a_size_change_comes_in_order_and_discard_drops_everything_pending) {
  ConsoleKeyMapper mapper;
  mapper.key_event(down('1', u'1'));
  mapper.resized();
  mapper.key_event(down('2', u'2'));
  EXPECT_EQ(mapper.next(), Key::character('1'));
  EXPECT_EQ(mapper.next(), Key::of(Key::Type::Redraw));
  mapper.discard();
  EXPECT_EQ(mapper.next(), std::nullopt);
}

// The console draws only when no key is ready: records that are no press
// must not count as one, or a frame is skipped that nothing then draws.
TEST(ConsoleKeys, a_key_is_ready_only_once_a_record_gives_a_press) {
  struct Step {
    KeyEventRecord record;
    bool ready;
  };
  const std::vector<Step> steps = {
      {up('1', u'1'), false},
      {down(vk::kShift, 0, control_key::kShift), false},
      {down(0, 0xD83D), false},  // the first half of a pair
      {down(0, 0xDE00), true},
      {down(vk::kReturn, u'\r'), true},
      {down('J', u'\n', control_key::kLeftCtrl), false},  // the LF of CR LF is no second Enter
      {down('5', u'5'), true},
  };
  ConsoleKeyMapper mapper;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    mapper.key_event(steps[i].record);
    EXPECT_EQ(mapper.has_key(), steps[i].ready) << "after record " << i;
    if (steps[i].ready) {
      EXPECT_TRUE(mapper.next().has_value());
      EXPECT_EQ(mapper.has_key(), false) << "after record " << i << " and its key";
    }
  }
}

// Keys that a Unix terminal sends nothing for are no press here either: they
// must not pass a "press any key" screen, nor type into the date.
TEST(ConsoleKeys, keys_a_unix_terminal_sends_nothing_for_are_no_press) {
  constexpr std::uint16_t kVolumeMute = 0xAD, kMediaPlayPause = 0xB3, kBrowserBack = 0xA6, kLaunchApp2 = 0xB7,
                          kOemQuote = 0xDE, kOemTilde = 0xC0, kSleep = 0x5F, kKanji = 0x19, kImeOn = 0x16;
  struct Case {
    const char* what;
    std::vector<KeyEventRecord> records;
  };
  const Case cases[] = {
      {"a dead key, and Shift with one", {down(kOemQuote), down(kOemTilde, 0, control_key::kShift), down('6')}},
      {"the Menu key", {down(vk::kApps)}},
      {"volume, media, browser and launch keys",
       {down(kVolumeMute), down(kMediaPlayPause), down(kBrowserBack), down(kLaunchApp2), down(kSleep)}},
      {"the Windows keys", {down(vk::kLeftWindows), down(vk::kRightWindows)}},
      {"Scroll Lock", {down(vk::kScroll)}},
      {"an input method's keys",
       {down(vk::kProcessKey), down(kImeOn), down(kKanji), down(0x1C), down(0x1D), down(0x1E), down(0x1F)}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.records), std::vector<Key>{}) << c.what;
  // The dead key's accent comes with the next key, which is a press.
  EXPECT_EQ(keys_of({down(kOemQuote), up(kOemQuote), down('E', u'é')}), std::vector<Key>{kOther});
}

TEST(ConsoleKeys, ctrl_and_alt_with_keys_that_edit_the_line) {
  constexpr std::uint32_t kRightAlt = control_key::kRightAlt;
  constexpr std::uint32_t kRightCtrl = control_key::kRightCtrl;
  constexpr std::uint32_t kCtrlAlt = control_key::kLeftCtrl | control_key::kLeftAlt;
  struct Case {
    const char* what;
    KeyEventRecord record;
    Key key;
  };
  const Case cases[] = {
      {"Ctrl+Backspace", down(vk::kBack, 0x7F, control_key::kLeftCtrl), Key::of(Key::Type::Backspace)},
      {"Right Alt with a letter", down('X', u'x', kRightAlt), kOther},
      {"Right Ctrl with a letter", down('C', 0x03, kRightCtrl), Key::of(Key::Type::Break)},
      {"Ctrl+Alt+Enter", down(vk::kReturn, u'\r', kCtrlAlt), kOther},
      {"Ctrl+Alt+Backspace", down(vk::kBack, 0x7F, kCtrlAlt), kOther},
      {"Ctrl-Z with no character", down('Z', 0, control_key::kLeftCtrl), Key::of(Key::Type::EofKey)},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of({c.record}), std::vector<Key>{c.key}) << c.what;
}

// conhost and Windows Terminal give Ctrl+Enter as VK_RETURN with LF, as
// wine gives the LF of a pasted CR LF: after Enter typed earlier, it is a
// second Enter; in the same stretch of records, the LF of a CR LF.
TEST(ConsoleKeys, ctrl_enter_typed_after_enter_is_a_second_enter) {
  const Key enter = Key::of(Key::Type::Enter);
  constexpr std::uint32_t kCtrl = control_key::kLeftCtrl;
  const std::vector<KeyEventRecord> enter_typed = {down(vk::kReturn, u'\r'), up(vk::kReturn, u'\r')};
  const std::vector<KeyEventRecord> ctrl_enter = {
      down(vk::kControl, 0, kCtrl), down(vk::kReturn, u'\n', kCtrl), up(vk::kReturn, u'\n', kCtrl), up(vk::kControl)};
  ConsoleKeyMapper typed;
  for (const KeyEventRecord& r : enter_typed) typed.key_event(r);
  typed.end_of_waiting_records();
  for (const KeyEventRecord& r : ctrl_enter) typed.key_event(r);
  EXPECT_EQ(typed.next(), enter);
  EXPECT_EQ(typed.next(), enter);
  EXPECT_EQ(typed.next(), std::nullopt);

  std::vector<KeyEventRecord> pasted = enter_typed;
  pasted.insert(pasted.end(), ctrl_enter.begin(), ctrl_enter.end());
  EXPECT_EQ(keys_of(pasted), std::vector<Key>{enter});
}
