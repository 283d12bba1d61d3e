// UTF-8: the one decoder and encoder of the console.
//
// The key decoder reads typed characters with it a byte at a time, the
// _cp866 literal reads its text with it at compile time, and code page 866
// texts are shown and read back through it.  Only the shortest form of a
// character is taken: an overlong form ("\xC0\xAF" for "/"), a surrogate
// (U+D800 to U+DFFF) and anything above U+10FFFF are no character at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console::utf8 {

// How many bytes a character that begins with `lead` takes: 1 to 4, or 0
// for a byte that begins none (a continuation byte, 0xF8 and up).
constexpr int length_from_lead(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

constexpr bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Whether `cp`, read from `length` bytes, is a character in its shortest form.
constexpr bool is_valid(char32_t cp, int length) {
  constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  return length >= 1 && length <= 4 && cp >= kLeast[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// The bytes of the UTF-8 form of `cp`.
constexpr int encoded_length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

// Reads characters a byte at a time, so that a character split between two
// reads comes out whole.
class Decoder {
 public:
  enum class Step : std::uint8_t {
    More,       // the character goes on: feed the next byte
    Character,  // code_point() is a character
    Invalid,    // the bytes fed so far, this one included, are no character
    BrokenOff,  // the character was broken off before this byte, which was
                // not taken: it stands on its own, feed it again
  };

  constexpr Step feed(unsigned char b) {
    if (remaining_ == 0) {
      length_ = length_from_lead(b);
      if (length_ == 0) return Step::Invalid;
      code_point_ = length_ == 1 ? b : b & (0x7F >> length_);
      remaining_ = length_ - 1;
    } else {
      if (!is_continuation(b)) {
        remaining_ = 0;
        return Step::BrokenOff;
      }
      code_point_ = (code_point_ << 6) | (b & 0x3F);
      --remaining_;
    }
    if (remaining_ > 0) return Step::More;
    return is_valid(code_point_, length_) ? Step::Character : Step::Invalid;
  }

  constexpr char32_t code_point() const { return code_point_; }
  // A character has begun and is not complete.
  constexpr bool pending() const { return remaining_ > 0; }
  constexpr void reset() { remaining_ = 0; }

 private:
  char32_t code_point_ = 0;
  int length_ = 0;
  int remaining_ = 0;
};

inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

struct Decoded {
  char32_t code_point;  // kNoCharacter when the bytes are none
  std::size_t length;   // the bytes taken, at least 1
};

// The character at the start of `bytes`, which must not be empty.  Bytes
// that are no character are taken as one: a lead byte and the continuation
// bytes after it, up to the first byte that does not continue it.
constexpr Decoded decode(std::string_view bytes) {
  Decoder decoder;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    switch (decoder.feed(static_cast<unsigned char>(bytes[i]))) {
      case Decoder::Step::More:
        break;
      case Decoder::Step::Character:
        return {decoder.code_point(), i + 1};
      case Decoder::Step::Invalid:
        return {kNoCharacter, i + 1};
      case Decoder::Step::BrokenOff:
        return {kNoCharacter, i};
    }
  }
  return {kNoCharacter, bytes.size()};  // cut short by the end of the bytes
}

// Appends the UTF-8 form of a character.
void append(std::string& out, char32_t cp);

}  // namespace console::utf8
