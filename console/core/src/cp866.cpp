#include "console/cp866.hpp"

#include "console/utf8.hpp"

namespace console::cp866 {

std::string to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    if (c == '\n')
      out += '\n';
    else
      utf8::append(out, kToUnicode[static_cast<unsigned char>(c)]);
  }
  return out;
}

std::string from_utf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const utf8::Decoded d = utf8::decode(text.substr(i));
    const int byte = d.code_point == utf8::kNoCharacter ? -1 : from_unicode(d.code_point);
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += d.length;
  }
  return out;
}

}  // namespace console::cp866
