// How a terminal's characters are encoded: what to send for each code page
// 866 byte, and how to read the bytes typed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace console {

struct Encoding {
  bool utf8 = true;
  std::array<std::string, 256> glyphs;         // the bytes that show each cell
  std::array<std::int16_t, 128> typed_high{};  // one-byte sets: input byte 0x80+i to code page 866

  static Encoding utf8_encoding();

  // A conversion of one character between UTF-8 and a terminal's one-byte
  // set, as a back end does it (iconv on POSIX): the bytes, or "" where the
  // other side lacks the character.
  using Conversion = std::function<std::string(std::string_view)>;
  // For a terminal with a one-byte character set.  A frame glyph that the
  // set lacks is drawn as its closest ASCII form (- = | +) so that a box
  // still reads as one; any other missing character is "?".
  static Encoding one_byte(const Conversion& to_terminal, const Conversion& from_terminal);
};

}  // namespace console
