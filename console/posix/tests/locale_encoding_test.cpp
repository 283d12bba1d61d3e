// The terminal's encoding from its codeset, through iconv.
#include "console/posix/locale_encoding.hpp"

#include <iconv.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

using console::Encoding;

TEST(Encodings, one_byte_codesets_convert_through_iconv) {
  const Encoding koi8 = console::posix::codeset_encoding("KOI8-R");
  EXPECT_FALSE(koi8.utf8);
  EXPECT_EQ(koi8.glyphs[0x86], "\xF6");  // Ж
  EXPECT_EQ(koi8.glyphs[0xDA], "\x82");  // ┌
  EXPECT_EQ(koi8.typed_high[0xF6 - 0x80], 0x86);
  const Encoding cp1251 = console::posix::codeset_encoding("CP1251");
  EXPECT_EQ(cp1251.glyphs[0x86], "\xC6");
  // No box drawing there: each frame glyph by its closest ASCII form, so
  // that a table still reads as one; other missing characters are "?".
  const std::pair<int, const char*> stand_ins[] = {
      {0xC4, "-"}, {0xCD, "="}, {0xB3, "|"}, {0xBA, "|"}, {0xDA, "+"}, {0xCE, "+"}, {0xD7, "+"}, {0xB0, "?"}};
  for (const auto& [byte, ascii] : stand_ins) EXPECT_EQ(cp1251.glyphs[static_cast<std::size_t>(byte)], ascii) << byte;
  // musl's iconv has no IBM866 (nor a locale that would name it).
  const iconv_t known = iconv_open("UTF-8", "IBM866");
  if (known == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "this iconv does not know IBM866";
  iconv_close(known);
  const Encoding ibm866 = console::posix::codeset_encoding("IBM866");
  for (int b = 0x80; b < 0x100; ++b)
    EXPECT_EQ(ibm866.glyphs[static_cast<std::size_t>(b)], std::string(1, static_cast<char>(b))) << b;
}

TEST(Encodings, utf8_and_plain_ascii_locales_get_utf8) {
  for (const char* name : {"UTF-8", "utf8", "ANSI_X3.4-1968"}) {
    const Encoding e = console::posix::codeset_encoding(name);
    EXPECT_TRUE(e.utf8) << name;
    EXPECT_EQ(e.glyphs[0xCE], "╬") << name;
  }
}
