// The byte order mark at the start of keys from a file or a pipe, on the
// way to the decoder, wherever the reads split it.
#include "console/byte_order_mark.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/io_error.hpp"
#include "console/keys.hpp"
#include "console/testing.hpp"

using console::ByteOrderMark;
using console::Key;
using console::KeyDecoder;

namespace {

// The keys of `reads` through the mark and the decoder, then the end.
std::vector<Key> piped_keys(const std::vector<std::string>& reads, KeyDecoder decoder = KeyDecoder(),
                            bool utf8 = true) {
  ByteOrderMark mark(utf8);
  for (const std::string& read : reads) decoder.feed(mark.after_mark(read));
  decoder.feed(mark.held());
  decoder.end_of_input();
  std::vector<Key> keys;
  while (auto key = decoder.next()) keys.push_back(*key);
  return keys;
}

}  // namespace

TEST(ByteOrderMark, a_utf8_mark_at_the_start_is_no_key_and_anything_else_goes_on) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    std::vector<Key> keys;
  };
  const Key other = Key::of(Key::Type::Other);
  const Case cases[] = {
      {"in one read", {mark + "x1"}, {Key::character('x'), Key::character('1')}},
      {"split between reads",
       {"\xEF",
        "\xBB",
        "\xBF"
        "x"},
       {Key::character('x')}},
      {"split, with an empty read",
       {"\xEF\xBB",
        "",
        "\xBF"
        "x"},
       {Key::character('x')}},
      {"alone", {mark}, {}},
      {"a second mark is a key", {mark + mark}, {other}},
      {"after a key", {"x" + mark}, {Key::character('x'), other}},
      {"another character at the start", {"\xD0\x96", mark}, {Key::character('\x86'), other}},
      {"a start cut short",
       {"\xEF\xBB"
        "x"},
       {other, Key::character('x')}},
      {"a start cut short by a read", {"\xEF", "x"}, {other, Key::character('x')}},
      {"a start cut short by the end", {"\xEF\xBB"}, {other}},
      // FF and FE past the first byte are bytes that are no character.
      {"a start cut short by FE",
       {"\xEF\xBB\xFE"
        "x"},
       {other, other, Key::character('x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(piped_keys(c.reads), c.keys);
  }
}

TEST(ByteOrderMark, utf16_keys_are_refused_with_a_reason_and_a_one_byte_sets_ff_and_fe_are_letters) {
  for (const std::string start : {"\xFF\xFE", "\xFE\xFF"}) {
    try {
      piped_keys({start});
      ADD_FAILURE() << "UTF-16 taken as keys";
    } catch (const console::IoError& error) {
      EXPECT_STREQ(error.kind, "read error");
      EXPECT_STREQ(error.reason, "the keys must be UTF-8, not UTF-16");
    }
    // KOI8-R's Ъ and Ч (CP1251's я and ю): no set of one byte has a mark.
    std::array<std::int16_t, 128> koi8{};
    koi8.fill(-1);
    koi8[0xFF - 0x80] = 0x9A;  // Ъ
    koi8[0xFE - 0x80] = 0x97;  // Ч
    const auto letter = [](char c) { return Key::character(c == '\xFF' ? '\x9A' : '\x97'); };
    EXPECT_EQ(piped_keys({start}, KeyDecoder(koi8), false), (std::vector<Key>{letter(start[0]), letter(start[1])}));
  }
  // Not at the start: a byte that is no character.
  EXPECT_EQ(piped_keys({"x\xFF"}), (std::vector<Key>{Key::character('x'), Key::of(Key::Type::Other)}));
}
