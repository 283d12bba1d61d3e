// The encoding of a Unix terminal, from the locale's codeset through iconv.
#pragma once

#include "console/encoding.hpp"

namespace console::posix {

// The locale's codeset (setlocale must have run): UTF-8 for UTF-8 and
// plain ASCII, the codeset itself through iconv otherwise.
Encoding locale_encoding();

// For a codeset by its name, as nl_langinfo(CODESET) gives it; UTF-8 for a
// codeset that iconv does not know.
Encoding codeset_encoding(const char* codeset);

}  // namespace console::posix
