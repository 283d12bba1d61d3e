// Reading UTF-8 strictly, as a terminal that receives the output would.
//
// Independent of the console's codec (console/utf8.hpp) on purpose: the
// checks judge what the console writes with a reader that shares none of
// its code, so that one mistake cannot hide in both the output and the
// check of it.  Keep it that way.
#pragma once

#include <cstddef>
#include <string_view>

namespace fuzz {

inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

// C0 controls, DEL and the C1 controls: the characters a terminal acts on
// instead of showing them.
constexpr bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

class Utf8Reader {
 public:
  explicit Utf8Reader(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  std::size_t position() const { return at_; }
  // The next character, or kInvalidUtf8 for a malformed, overlong or
  // surrogate sequence (then one byte is taken).
  char32_t next();

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

inline char32_t Utf8Reader::next() {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes_[i]); };
  const unsigned char lead = byte(at_);
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  if (length == 0 || at_ + length > bytes_.size()) {
    ++at_;
    return kInvalidUtf8;
  }
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at_ + k) & 0xC0) != 0x80) {
      ++at_;
      return kInvalidUtf8;
    }
    c = (c << 6) | (byte(at_ + k) & 0x3F);
  }
  constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++at_;
    return kInvalidUtf8;
  }
  at_ += length;
  return c;
}

}  // namespace fuzz
