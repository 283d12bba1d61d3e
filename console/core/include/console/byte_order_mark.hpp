// The byte order mark that Windows editors and PowerShell begin a file or
// a pipe of keys with: a UTF-8 one is no key, and UTF-16 (FF FE or FE FF)
// is refused.  The key sources of files and pipes hand their reads through
// this on the way to the decoder; a terminal sends no mark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

class ByteOrderMark {
 public:
  // `utf8`: the keys are UTF-8.  A one-byte set has no mark, and FF and FE
  // are letters there (KOI8-R's Ъ and Ч, CP1251's я and ю).
  explicit ByteOrderMark(bool utf8) : done_(!utf8) {}

  // The bytes of the next read that go on to the decoder: past a UTF-8
  // mark at the start of the input, and holding back a start that may
  // still be one.  Throws IoError when the input begins as UTF-16.
  std::string_view after_mark(std::string_view bytes);
  // At the end of the input: the start held back, which was no mark.
  std::string_view held() const;

 private:
  bool done_;                // past the start of the input
  std::size_t matched_ = 0;  // bytes of the mark seen so far
  std::string out_;
};

}  // namespace console
