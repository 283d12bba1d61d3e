#include "console/encoding.hpp"

#include "console/cp866.hpp"
#include "console/utf8.hpp"

namespace console {
namespace {

// What stands in for a character the terminal cannot show: the box-drawing
// lines keep their shape in ASCII, everything else is a question mark.
const char* stand_in(char32_t c) {
  if (c == U'─') return "-";
  if (c == U'═') return "=";
  if (c == U'│' || c == U'║') return "|";
  if (c >= 0x2500 && c <= 0x257F) return "+";  // corners, tees and crosses
  return "?";
}

}  // namespace

Encoding Encoding::utf8_encoding() {
  Encoding e;
  for (std::size_t b = 0; b < 256; ++b) utf8::append(e.glyphs[b], cp866::kToUnicode[b]);
  for (auto& high : e.typed_high) high = -1;
  return e;
}

Encoding Encoding::one_byte(const Conversion& to_terminal, const Conversion& from_terminal) {
  Encoding e = utf8_encoding();
  e.utf8 = false;
  for (std::size_t b = 0; b < 256; ++b) {
    const std::string glyph = to_terminal(e.glyphs[b]);
    e.glyphs[b] = glyph.empty() ? stand_in(cp866::kToUnicode[b]) : glyph;
  }
  for (std::size_t i = 0; i < 128; ++i) {
    const std::string utf8 = from_terminal(std::string(1, static_cast<char>(0x80 + i)));
    const std::string byte = cp866::from_utf8(utf8);
    e.typed_high[i] =
        static_cast<std::int16_t>(byte.size() == 1 && byte != "?" && static_cast<unsigned char>(byte[0]) >= 0x80
                                      ? static_cast<unsigned char>(byte[0])
                                      : -1);
  }
  return e;
}

}  // namespace console
