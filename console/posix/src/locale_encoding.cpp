#include "console/posix/locale_encoding.hpp"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <cstring>
#include <string>

namespace console::posix {
namespace {

std::string normalised(const char* codeset) {
  std::string out;
  for (const char* p = codeset; *p; ++p)
    if (*p != '-' && *p != '_') out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return out;
}

// Converts one glyph; empty when the codeset lacks it.  A lacking glyph is a
// failure (glibc, macOS) or a conversion that is not reversible, counted in
// the result (musl writes "*" for it).
std::string convert(iconv_t cd, std::string_view from) {
  char in[8];
  char out[16];
  std::memcpy(in, from.data(), from.size());
  char* in_p = in;
  char* out_p = out;
  std::size_t in_left = from.size();
  std::size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_p, &in_left, &out_p, &out_left) != 0) return {};
  return {out, static_cast<std::size_t>(out_p - out)};
}

}  // namespace

Encoding locale_encoding() { return codeset_encoding(nl_langinfo(CODESET)); }

Encoding codeset_encoding(const char* codeset) {
  const std::string name = normalised(codeset);
  if (name == "UTF8" || name == "ANSIX3.41968" || name == "ASCII" || name == "USASCII" || name.empty())
    return Encoding::utf8_encoding();
  const auto failed = reinterpret_cast<iconv_t>(-1);
  iconv_t to_terminal = iconv_open(codeset, "UTF-8");
  iconv_t from_terminal = iconv_open("UTF-8", codeset);
  if (to_terminal == failed || from_terminal == failed) {
    if (to_terminal != failed) iconv_close(to_terminal);
    if (from_terminal != failed) iconv_close(from_terminal);
    return Encoding::utf8_encoding();  // an unknown codeset: UTF-8 is the best guess
  }
  const Encoding e = Encoding::one_byte([&](std::string_view glyph) { return convert(to_terminal, glyph); },
                                        [&](std::string_view byte) { return convert(from_terminal, byte); });
  iconv_close(to_terminal);
  iconv_close(from_terminal);
  return e;
}

}  // namespace console::posix
