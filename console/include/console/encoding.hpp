// How a terminal's characters are encoded: what to send for each code page
// 866 byte, and how to read the bytes typed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/keys.hpp"

namespace console {

struct Encoding {
  bool utf8 = true;
  std::array<std::string, 256> glyphs;        // the bytes that show each cell
  std::array<std::int16_t, 128> typed_high{};  // one-byte sets: input byte 0x80+i to code page 866

  static Encoding utf8_encoding();
  // The locale's codeset (setlocale must have run): UTF-8 for UTF-8 and
  // plain ASCII, the codeset itself through iconv otherwise.
  static Encoding from_locale();
  // For a codeset by its name, as nl_langinfo(CODESET) gives it.  A frame
  // glyph that the codeset lacks is drawn as its closest ASCII form (- = | +)
  // so that a box still reads as one; any other missing character is "?".
  static Encoding for_codeset(const char* codeset);
  KeyDecoder decoder() const { return utf8 ? KeyDecoder() : KeyDecoder(typed_high); }
};

}  // namespace console
