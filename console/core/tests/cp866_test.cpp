#include "console/cp866.hpp"

#include <gtest/gtest.h>

using namespace console::cp866::literals;

TEST(Cp866, literals_become_one_byte_a_character_at_compile_time) {
  constexpr std::string_view word = "Ёж┌═ a"_cp866;
  static_assert(word.size() == 6);
  EXPECT_EQ(word, "\xF0\xA6\xDA\xCD a");
  EXPECT_EQ("Квадрат"_cp866, "\x8A\xA2\xA0\xA4\xE0\xA0\xE2");
  EXPECT_EQ(""_cp866, "");
}

TEST(Cp866, every_upper_byte_goes_to_utf8_and_back) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(console::cp866::from_utf8(console::cp866::to_utf8(byte)), byte) << b;
  }
}

TEST(Cp866, box_drawing_bytes_show_their_frame_glyphs) {
  EXPECT_EQ(console::cp866::to_utf8("\xDA\xBF\xC0\xD9\xC4\xB3\xB4\xC1\xC9\xBB\xC8\xBC\xCD\xBA\xCB\xCA\xCC\xB9\xCE"),
            "┌┐└┘─│┤┴╔╗╚╝═║╦╩╠╣╬");
}

TEST(Cp866, characters_it_lacks_become_question_marks) {
  EXPECT_EQ(console::cp866::from_utf8("a—€b"), "a??b");
  EXPECT_EQ(console::cp866::from_utf8("\xFF\xD0"), "??");  // not UTF-8
}
