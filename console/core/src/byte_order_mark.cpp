#include "console/byte_order_mark.hpp"

#include "console/io_error.hpp"

namespace console {
namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";

}  // namespace

std::string_view ByteOrderMark::after_mark(std::string_view bytes) {
  for (std::size_t i = 0; !done_ && i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Neither byte is ever UTF-8; at the start they are a UTF-16 mark.
    if (matched_ == 0 && (b == 0xFF || b == 0xFE)) throw IoError{"read error", 0, "the keys must be UTF-8, not UTF-16"};
    if (bytes[i] == kMark[matched_]) {
      done_ = ++matched_ == kMark.size();  // the whole mark: no key
      if (done_) return bytes.substr(i + 1);
      continue;
    }
    // No mark: what was held back goes on first.
    done_ = true;
    out_.assign(kMark.substr(0, matched_));
    out_ += bytes.substr(i);
    return out_;
  }
  return done_ ? bytes : std::string_view();
}

std::string_view ByteOrderMark::held() const { return done_ ? std::string_view() : kMark.substr(0, matched_); }

}  // namespace console
