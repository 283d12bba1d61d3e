#include "console/encoding.hpp"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <cstring>

#include "console/cp866.hpp"

namespace console {
namespace {

std::string normalised(const char* codeset) {
  std::string out;
  for (const char* p = codeset; *p; ++p)
    if (*p != '-' && *p != '_') out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return out;
}

// Converts one glyph; empty when the codeset lacks it.
std::string convert(iconv_t cd, const std::string& from) {
  char in[8];
  char out[16];
  std::memcpy(in, from.data(), from.size());
  char* in_p = in;
  char* out_p = out;
  std::size_t in_left = from.size();
  std::size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<std::size_t>(-1)) return {};
  return {out, static_cast<std::size_t>(out_p - out)};
}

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
  for (std::size_t b = 0; b < 256; ++b) cp866::append_utf8(e.glyphs[b], cp866::kToUnicode[b]);
  for (auto& high : e.typed_high) high = -1;
  return e;
}

Encoding Encoding::from_locale() { return for_codeset(nl_langinfo(CODESET)); }

Encoding Encoding::for_codeset(const char* codeset) {
  Encoding e = utf8_encoding();
  const std::string name = normalised(codeset);
  if (name == "UTF8" || name == "ANSIX3.41968" || name == "ASCII" || name == "USASCII" || name.empty())
    return e;
  const auto failed = reinterpret_cast<iconv_t>(-1);
  iconv_t to_terminal = iconv_open(codeset, "UTF-8");
  iconv_t from_terminal = iconv_open("UTF-8", codeset);
  if (to_terminal == failed || from_terminal == failed) {
    if (to_terminal != failed) iconv_close(to_terminal);
    if (from_terminal != failed) iconv_close(from_terminal);
    return e;  // an unknown codeset: UTF-8 is the best guess
  }
  e.utf8 = false;
  for (std::size_t b = 0; b < 256; ++b) {
    const std::string glyph = convert(to_terminal, e.glyphs[b]);
    e.glyphs[b] = glyph.empty() ? stand_in(cp866::kToUnicode[b]) : glyph;
  }
  for (std::size_t i = 0; i < 128; ++i) {
    const std::string utf8 = convert(from_terminal, std::string(1, static_cast<char>(0x80 + i)));
    const std::string byte = cp866::from_utf8(utf8);
    e.typed_high[i] = static_cast<std::int16_t>(
        byte.size() == 1 && byte != "?" && static_cast<unsigned char>(byte[0]) >= 0x80
            ? static_cast<unsigned char>(byte[0]) : -1);
  }
  iconv_close(to_terminal);
  iconv_close(from_terminal);
  return e;
}

}  // namespace console
