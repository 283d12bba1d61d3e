#include "console/keys.hpp"
#include "console/testing.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

#include "console/io_error.hpp"

using console::Key;
using console::KeyDecoder;
using T = Key::Type;

namespace {

std::vector<Key> take_all(KeyDecoder& d) {
  std::vector<Key> keys;
  while (auto k = d.next()) keys.push_back(*k);
  return keys;
}

// Feeds each chunk as one read, with no time between them.
std::vector<Key> decode(std::initializer_list<std::string_view> chunks) {
  KeyDecoder d;
  for (const auto chunk : chunks) d.feed(chunk);
  return take_all(d);
}

Key ch(char c) { return Key::character(c); }
Key k(T t) { return Key::of(t); }

}  // namespace

TEST(KeyDecoder, byte_streams_give_these_key_presses) {
  struct Case {
    const char* what;
    std::initializer_list<std::string_view> chunks;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"ASCII", {"a1 ~"}, {ch('a'), ch('1'), ch(' '), ch('~')}},
      {"CR, LF and CR LF are one Enter each", {"\r\n\n\r"}, {k(T::Enter), k(T::Enter), k(T::Enter)}},
      {"CR LF split across reads", {"\r", "\nx"}, {k(T::Enter), ch('x')}},
      {"an LF after CR and a character is an Enter of its own", {"\rx\n"}, {k(T::Enter), ch('x'), k(T::Enter)}},
      {"DEL and BS", {"\x7f\x08"}, {k(T::Backspace), k(T::Backspace)}},
      {"tab, Ctrl-C, Ctrl-D, Ctrl-Z", {"\t\x03\x04\x1a"}, {k(T::Tab), k(T::Break), k(T::EofKey), k(T::EofKey)}},
      {"other control keys type nothing",
       {std::string_view("\x01\x00\x1c", 3)},
       {k(T::Other), k(T::Other), k(T::Other)}},
      {"Cyrillic in UTF-8", {"Жё"}, {ch('\x86'), ch('\xF1')}},
      {"a UTF-8 character split across reads", {"\xD0", "\x96"}, {ch('\x86')}},
      {"box drawing typed", {"╬"}, {ch('\xCE')}},
      {"a character code page 866 lacks", {"€z"}, {k(T::Other), ch('z')}},
      {"a character of four bytes is one key", {"😀z"}, {k(T::Other), ch('z')}},
      {"C1 controls", {"\xC2\x85\xC2\x9C"}, {k(T::Other), k(T::Other)}},
      {"C1 CSI and OSC pasted as UTF-8",
       {"\xC2\x9B"
        "2J\xC2\x9D"
        "0;x\x07z"},
       {k(T::Other), k(T::Other), ch('z')}},
      {"C1 SS3 pasted as UTF-8", {"\xC2\x8FPz"}, {k(T::Other), ch('z')}},
      {"C1 SOS and PM pasted as UTF-8",
       {"\xC2\x98s\xC2\x9C"
        "1\xC2\x9Ep\xC2\x9C"
        "2"},
       {k(T::Other), ch('1'), k(T::Other), ch('2')}},
      {"invalid UTF-8", {"\xFFq\xD0z\xC0\x80"}, {k(T::Other), ch('q'), k(T::Other), ch('z'), k(T::Other)}},
      {"a lone continuation byte", {"\x80z\xBFy"}, {k(T::Other), ch('z'), k(T::Other), ch('y')}},
      {"cursor keys", {"\x1b[A\x1bOB"}, {k(T::Other), k(T::Other)}},
      {"a private CSI, as a terminal's report", {"\x1b[?1;2cz"}, {k(T::Other), ch('z')}},
      {"an SS3 broken off by a control byte", {"\x1bO\rz"}, {k(T::Other), k(T::Enter), ch('z')}},
      {"Home and End", {"\x1b[1~\x1b[4~"}, {k(T::Other), k(T::Other)}},
      {"F5 and Shift-F5", {"\x1b[15~\x1b[15;2~"}, {k(T::Other), k(T::Other)}},
      {"Linux console F1", {"\x1b[[A1"}, {k(T::Other), ch('1')}},
      // Alt with a cursor or function key, as PuTTY and rxvt send it: an ESC
      // followed at once by a whole sequence is one key, not an Esc.
      {"Alt+Up, Alt+F1 and Alt+F5", {"\x1b\x1b[A\x1b\x1bOP\x1b\x1b[15~"}, {k(T::Other), k(T::Other), k(T::Other)}},
      {"Alt+F1 of the Linux console", {"\x1b\x1b[[Az"}, {k(T::Other), ch('z')}},
      {"Alt+Up split across reads", {"\x1b", "\x1b", "[", "A"}, {k(T::Other)}},
      {"Esc, then Alt+Up", {"\x1b\x1b\x1b[A"}, {k(T::Escape), k(T::Other)}},
      {"Esc before Alt+letter", {"\x1b\x1bx"}, {k(T::Escape), k(T::Other)}},
      {"Esc before a CSI broken off", {"\x1b\x1b[1\r"}, {k(T::Escape), k(T::Other), k(T::Enter)}},
      {"Esc before a pasted OSC", {"\x1b\x1b]0;t\x07"}, {k(T::Escape), k(T::Other)}},
      {"a CSI split across reads", {"\x1b", "[", "1", "5~x"}, {k(T::Other), ch('x')}},
      {"Alt+letter and Alt+Cyrillic", {"\x1bx\x1bЖ"}, {k(T::Other), k(T::Other)}},
      // Alt goes with one character, of any length, and no further.
      {"Alt+Cyrillic, then Cyrillic", {"\x1bЖЖ"}, {k(T::Other), ch('\x86')}},
      {"Alt with a character of three bytes", {"\x1b€z"}, {k(T::Other), ch('z')}},
      {"Alt with a character broken off, then Cyrillic", {"\x1b\xD0zЖ"}, {k(T::Other), ch('z'), ch('\x86')}},
      {"Alt with a byte that begins no character, then Cyrillic", {"\x1b\xFFЖ"}, {k(T::Other), ch('\x86')}},
      {"Alt with a C1 CSI opens no sequence",
       {"\x1b\xC2\x9B"
        "Az"},
       {k(T::Other), ch('A'), ch('z')}},
      // An ESC followed at once by any byte is Alt with that key: it types
      // nothing, and a control key with Alt edits nothing.
      {"Alt+Enter, Alt+Backspace (BS, DEL) and Alt+Tab",
       {"\x1b\r\x1b\x08\x1b\x7f\x1b\tz"},
       {k(T::Other), k(T::Other), k(T::Other), k(T::Other), ch('z')}},
      {"Alt+Enter sent as CR LF is one key", {"\x1b\r\nz"}, {k(T::Other), ch('z')}},
      {"Alt+Tab, then LF", {"\x1b\t\nz"}, {k(T::Other), k(T::Enter), ch('z')}},
      {"Alt+Ctrl-C still ends the program", {"\x1b\x03"}, {k(T::Break)}},
      {"Esc, then Alt+Enter", {"\x1b\x1b\r"}, {k(T::Escape), k(T::Other)}},
      {"OSC ended by BEL", {"\x1b]0;title\x07z"}, {k(T::Other), ch('z')}},
      {"OSC ended by ST", {"\x1b]52;c;aGk=\x1b\\z"}, {k(T::Other), ch('z')}},
      {"DCS ended by ST", {"\x1bPq#0\x1b\\"}, {k(T::Other)}},
      {"APC, PM and SOS strings",
       {"\x1b_apc\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\z"},
       {k(T::Other), k(T::Other), k(T::Other), ch('z')}},
      {"a CSI broken off by a control byte", {"\x1b[12\r"}, {k(T::Other), k(T::Enter)}},
      {"an OSC broken off by a line end", {"\x1b]0;x\ry"}, {k(T::Other), k(T::Enter), ch('y')}},
      {"strings cancelled by CAN and SUB",
       {"\x1b]0;t\x18z\x1b]0;t\x1ay"},
       {k(T::Other), ch('z'), k(T::Other), ch('y')}},
      {"a string ended by BEL after a C2", {"\x1b]0;\xC2\x07z"}, {k(T::Other), ch('z')}},
      {"an OSC broken off by an ESC that begins a mouse report",
       {"\x1b]0;t\x1b[M !!z"},
       {k(T::Other), k(T::Other), ch('z')}},
      {"an OSC broken off by an ESC, which is the Alt of what follows",
       {"\x1b]0;t\x1bxz"},
       {k(T::Other), k(T::Other), ch('z')}},
      {"OSC, DCS and APC of C1 introducers ended by the C1 ST",
       {"\xC2\x9D"
        "0;t\xC2\x9C"
        "1\xC2\x90q\xC2\x9C"
        "2\xC2\x9F"
        "a\xC2\x9C"
        "3"},
       {k(T::Other), ch('1'), k(T::Other), ch('2'), k(T::Other), ch('3')}},
      {"an OSC of ESC ] ended by the C1 ST", {"\x1b]0;t\xC2\x9Cz"}, {k(T::Other), ch('z')}},
      {"C2 and 9C inside other characters end no string", {"\x1b]0;\xC2\xA9\xD1\x9C\x07z"}, {k(T::Other), ch('z')}},
      {"a C1 CSI ends at a [", {"\xC2\x9B[A"}, {k(T::Other), ch('A')}},
      {"X10 mouse reports",
       {"\x1b[M !!1\x1b[M\xFF\xFF\xFF"
        "2"},
       {k(T::Other), ch('1'), k(T::Other), ch('2')}},
      {"a mouse report split across reads", {"\x1b[", "M", " !", "!3"}, {k(T::Other), ch('3')}},
      {"a mouse report broken off by a control byte", {"\x1b[M \r"}, {k(T::Other), k(T::Enter)}},
      {"SGR mouse reports, pressed and released",
       {"\x1b[<0;10;5M1\x1b[<0;10;5m2"},
       {k(T::Other), ch('1'), k(T::Other), ch('2')}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.chunks), c.keys) << c.what;
}

TEST(KeyDecoder, lone_escape_waits_for_the_timeout) {
  KeyDecoder d;
  d.feed("\x1b");
  EXPECT_FALSE(d.has_key());
  EXPECT_EQ(d.timeout_ms(), KeyDecoder::kEscapeTimeoutMs);
  d.elapse(KeyDecoder::kEscapeTimeoutMs - 1);
  EXPECT_FALSE(d.has_key());
  EXPECT_EQ(d.timeout_ms(), 1);
  d.elapse(1);
  EXPECT_EQ(take_all(d), std::vector<Key>{k(T::Escape)});
  EXPECT_EQ(d.timeout_ms(), -1);
}

TEST(KeyDecoder, a_byte_before_the_timeout_restarts_it) {
  // Each pause just short of the timeout, and the two together longer.
  constexpr int kPause = KeyDecoder::kEscapeTimeoutMs - 1;
  KeyDecoder d;
  d.feed("\x1b");
  d.elapse(kPause);
  d.feed("[");
  d.elapse(kPause);
  d.feed("B");
  EXPECT_EQ(take_all(d), std::vector<Key>{k(T::Other)});
}

TEST(KeyDecoder, escs_with_pauses_after_them_are_esc_presses) {
  KeyDecoder d;
  d.feed("\x1b\x1b");  // Esc twice, or the Alt of a key still coming
  EXPECT_FALSE(d.has_key());
  d.elapse(KeyDecoder::kEscapeTimeoutMs);
  EXPECT_EQ(take_all(d), (std::vector<Key>{k(T::Escape), k(T::Escape)}));
  d.feed("\x1b");  // Esc, a pause, then Up
  d.elapse(KeyDecoder::kEscapeTimeoutMs);
  d.feed("\x1b[A");
  EXPECT_EQ(take_all(d), (std::vector<Key>{k(T::Escape), k(T::Other)}));
  d.feed("\x1b");  // Esc, a pause, then Enter
  d.elapse(KeyDecoder::kEscapeTimeoutMs);
  d.feed("\r");
  EXPECT_EQ(take_all(d), (std::vector<Key>{k(T::Escape), k(T::Enter)}));
}

TEST(KeyDecoder, a_sequence_cut_short_types_nothing) {
  KeyDecoder d;
  d.feed("\x1b[1");
  d.elapse(KeyDecoder::kEscapeTimeoutMs);
  d.feed("x");
  EXPECT_EQ(take_all(d), (std::vector<Key>{k(T::Other), ch('x')}));
}

TEST(KeyDecoder, alt_with_a_character_cut_short_by_time_ends_with_it) {
  KeyDecoder d;
  d.feed("\x1b\xD0");
  d.elapse(KeyDecoder::kEscapeTimeoutMs);
  d.feed("Ж");
  EXPECT_EQ(take_all(d), (std::vector<Key>{k(T::Other), ch('\x86')}));
}

TEST(KeyDecoder, end_of_input_completes_what_is_pending) {
  KeyDecoder esc;
  esc.feed("a\x1b");
  esc.end_of_input();
  EXPECT_EQ(take_all(esc), (std::vector<Key>{ch('a'), k(T::Escape)}));
  KeyDecoder half;
  half.feed("\xD0");
  half.end_of_input();
  EXPECT_EQ(take_all(half), std::vector<Key>{k(T::Other)});
}

TEST(KeyDecoder, one_byte_character_sets_use_their_table) {
  std::array<std::int16_t, 128> koi8r{};
  koi8r.fill(-1);
  koi8r[0xF6 - 0x80] = 0x86;  // KOI8-R Ж
  KeyDecoder d(koi8r);
  d.feed("\xF6\xF7z\x1b\xF6");  // the last: Alt+Ж, which types nothing
  EXPECT_EQ(take_all(d), (std::vector<Key>{ch('\x86'), k(T::Other), ch('z'), k(T::Other)}));
}

TEST(KeyDecoder, discard_drops_keys_not_yet_taken) {
  KeyDecoder d;
  d.feed("abc");
  EXPECT_EQ(d.next(), ch('a'));
  d.discard();
  EXPECT_FALSE(d.next().has_value());
}
