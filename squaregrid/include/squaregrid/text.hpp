// The program's texts: code page 866 bytes, one a character, at most 255 of
// them.  Appending to a full text keeps its first 255 characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace squaregrid {

inline constexpr std::size_t kMaxText = 255;

// A text of at most kMaxText characters; grow it only with append().
using Text = std::string;

// Appends as much of `more` as still fits; the rest is dropped.
inline void append(Text& text, std::string_view more) {
  if (text.size() >= kMaxText) return;
  text.append(more.substr(0, kMaxText - text.size()));
}

}  // namespace squaregrid
