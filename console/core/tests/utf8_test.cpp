// The console's UTF-8 codec, and that every reader of UTF-8 in the console
// refuses what it refuses.
#include "console/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp866.hpp"
#include "console/keys.hpp"

namespace utf8 = console::utf8;

namespace {

constexpr char32_t kNone = utf8::kNoCharacter;

// Overlong forms, surrogates and code points past U+10FFFF: complete
// sequences that are no character.
const std::vector<std::string> kRefused = {
    "\xC0\xAF",          // "/" in two bytes
    "\xC1\xBF",          // U+007F in two bytes
    "\xE0\x80\xAF",      // "/" in three
    "\xE0\x9F\xBF",      // U+07FF in three
    "\xF0\x80\x80\xAF",  // "/" in four
    "\xF0\x8F\xBF\xBF",  // U+FFFF in four
    "\xED\xA0\x80",      // U+D800, the first surrogate
    "\xED\xBF\xBF",      // U+DFFF, the last
    "\xF4\x90\x80\x80",  // U+110000
};

}  // namespace

TEST(Utf8, decodes_the_first_character_and_says_how_many_bytes_it_took) {
  struct Case {
    std::string bytes;
    char32_t code_point;
    std::size_t length;
  };
  const Case cases[] = {
      {"a", U'a', 1},
      {std::string("\0z", 2), 0, 1},
      {"\x7F", 0x7F, 1},
      {"\xC2\x80", 0x80, 2},
      {"Жz", U'Ж', 2},
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE0\xA0\x80", 0x800, 3},
      {"╬", U'╬', 3},
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      // No character: a lead byte takes its continuation bytes with it, up
      // to the first byte that does not continue it.
      {"\x80z", kNone, 1},                 // a continuation byte alone
      {"\xF8\x88\x80\x80\x80", kNone, 1},  // no lead byte of UTF-8
      {"\xFF", kNone, 1},
      {"\xD0z", kNone, 1},  // broken off by a character
      {"\xE2\x82z", kNone, 2},
      {"\xE2\x82", kNone, 2},  // cut short by the end
      {"\xF0\x9F\x98\xD0\x96", kNone, 3},
  };
  for (const Case& c : cases) {
    const utf8::Decoded d = utf8::decode(c.bytes);
    EXPECT_EQ(d.code_point, c.code_point) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.length, c.length) << testing::PrintToString(c.bytes);
  }
  for (const std::string& refused : kRefused) {
    const utf8::Decoded d = utf8::decode(refused);
    EXPECT_EQ(d.code_point, kNone) << testing::PrintToString(refused);
    EXPECT_EQ(d.length, refused.size()) << testing::PrintToString(refused);
  }
}

TEST(Utf8, encodes_each_length_in_its_shortest_form) {
  struct Case {
    char32_t code_point;
    std::string bytes;
  };
  const Case cases[] = {
      {0, std::string(1, '\0')},
      {U'/', "/"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {U'Ж', "Ж"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "😀"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    utf8::append(out, c.code_point);
    EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<std::uint32_t>(c.code_point);
    EXPECT_EQ(static_cast<std::size_t>(utf8::encoded_length(c.code_point)), c.bytes.size());
  }
}

// The readers of UTF-8 in the console: a text converted to code page 866
// and the keys a UTF-8 terminal sends.  Neither makes a character of a form
// that is no character, least of all an overlong "/".
TEST(Utf8, overlong_forms_and_surrogates_are_refused_by_every_reader) {
  static_assert(utf8::decode("\xC0\xAF").code_point == utf8::kNoCharacter);  // as for a _cp866 literal
  for (const std::string& refused : kRefused) {
    SCOPED_TRACE(testing::PrintToString(refused));
    EXPECT_EQ(console::cp866::from_utf8("a" + refused + "b"), "a?b");
    console::KeyDecoder decoder;
    decoder.feed(refused + "b");
    std::vector<console::Key> keys;
    while (auto key = decoder.next()) keys.push_back(*key);
    EXPECT_EQ(keys,
              (std::vector<console::Key>{console::Key::of(console::Key::Type::Other), console::Key::character('b')}));
  }
}
