// Code page 866: the one-byte character set of the console's screen and texts.
//
// Texts in the programs are code page 866, one byte a character.  They are
// written in the source as readable UTF-8 literals and converted at compile
// time with the _cp866 suffix:
//
//     using namespace console::cp866::literals;
//     constexpr std::string_view title = "Квадрат Пифагора"_cp866;
//
// A literal holding a character that code page 866 lacks does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/utf8.hpp"

namespace console::cp866 {

// The Unicode character that each byte shows.  The control bytes show the
// classic PC glyphs; 0x00 shows as a blank.
inline constexpr std::array<char32_t, 256> kToUnicode = [] {
  std::array<char32_t, 256> t{};
  // Eight code points a row, as the code page's tables are printed.
  // clang-format off
  constexpr char32_t low[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
      0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
      0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
      0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  constexpr char32_t high[128] = {
      // 0x80: А to Я
      0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
      0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
      0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
      0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
      // 0xA0: а to п
      0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
      0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
      // 0xB0: shades and box drawing
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
      // 0xE0: р to я
      0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
      0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
      // 0xF0
      0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};
  // clang-format on
  for (std::size_t i = 0; i < 32; ++i) t[i] = low[i];
  for (std::size_t i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
  t[127] = 0x2302;
  for (std::size_t i = 0; i < 128; ++i) t[128 + i] = high[i];
  return t;
}();

// The byte for a Unicode character: ASCII stands for itself, and the upper
// half is looked up.  -1 when code page 866 has no such character.
constexpr int from_unicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int i = 128; i < 256; ++i)
    if (kToUnicode[static_cast<std::size_t>(i)] == cp) return i;
  return -1;
}

// A code page 866 text as UTF-8 (the control bytes as their glyphs, except
// that a line break stays a line break).
std::string to_utf8(std::string_view text);

// A UTF-8 text as code page 866; characters it lacks become '?', and so
// does each run of bytes that is no character (see utf8::decode).
std::string from_utf8(std::string_view text);

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {  // NOLINT: implicit on purpose
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
  constexpr std::size_t size() const { return N - 1; }  // without the NUL
};

// Decodes the UTF-8 character at i; a malformed one is not a constant
// expression, so a bad literal fails to compile.
constexpr utf8::Decoded decode_at(const char* s, std::size_t n, std::size_t i) {
  const utf8::Decoded d = utf8::decode(std::string_view(s + i, n - i));
  if (d.code_point == utf8::kNoCharacter) throw "malformed UTF-8 in a _cp866 literal";
  return d;
}

template <Utf8Literal S>
constexpr std::size_t encoded_size() {
  std::size_t count = 0;
  for (std::size_t i = 0; i < S.size(); i += decode_at(S.bytes, S.size(), i).length) ++count;
  return count;
}

template <Utf8Literal S>
constexpr auto encode() {
  std::array<char, encoded_size<S>()> out{};
  std::size_t o = 0;
  for (std::size_t i = 0; i < S.size();) {
    const utf8::Decoded d = decode_at(S.bytes, S.size(), i);
    const int byte = from_unicode(d.code_point);
    if (byte < 0) throw "a character that code page 866 lacks in a _cp866 literal";
    out[o++] = static_cast<char>(byte);
    i += d.length;
  }
  return out;
}

template <Utf8Literal S>
struct Encoded {
  static constexpr auto value = encode<S>();
};

}  // namespace detail

inline namespace literals {

template <detail::Utf8Literal S>
constexpr std::string_view operator""_cp866() {
  return {detail::Encoded<S>::value.data(), detail::Encoded<S>::value.size()};
}

}  // namespace literals
}  // namespace console::cp866
