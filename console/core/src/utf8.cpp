#include "console/utf8.hpp"

namespace console::utf8 {

void append(std::string& out, char32_t cp) {
  const int length = encoded_length(cp);
  if (length == 1) {
    out += static_cast<char>(cp);
    return;
  }
  constexpr unsigned char kLeadBits[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLeadBits[length] | (cp >> (6 * (length - 1))));
  for (int shift = 6 * (length - 2); shift >= 0; shift -= 6) out += static_cast<char>(0x80 | ((cp >> shift) & 0x3F));
}

}  // namespace console::utf8
