// The key decoder on any byte stream, as a UTF-8 terminal and as a one-byte
// (KOI8-R) terminal would send it.
//
// How the bytes are split into reads, and pauses shorter than the Esc
// timeout, must not change the keys.  Whatever the bytes, a Char key is a
// character that types (never a control byte), every Ctrl-C byte is a
// Break (no pasted sequence can swallow it), no key appears without a byte
// behind it, and once the input ends nothing is left pending.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "checks.hpp"
#include "console/keys.hpp"
#include "console/posix/locale_encoding.hpp"

using console::Key;
using console::KeyDecoder;

namespace {

void require_sane_timeout(const KeyDecoder& decoder) {
  const int timeout = decoder.timeout_ms();
  FUZZ_REQUIRE(timeout >= -1 && timeout <= KeyDecoder::kEscapeTimeoutMs);
}

void take_keys(KeyDecoder& decoder, std::vector<Key>& keys) {
  while (decoder.has_key()) {
    const auto key = decoder.next();
    FUZZ_REQUIRE(key.has_value());
    keys.push_back(*key);
  }
  FUZZ_REQUIRE(!decoder.next().has_value());
}

std::vector<Key> decode_in_one_read(KeyDecoder decoder, std::string_view bytes) {
  std::vector<Key> keys;
  decoder.feed(bytes);
  require_sane_timeout(decoder);
  decoder.end_of_input();
  take_keys(decoder, keys);
  FUZZ_REQUIRE(decoder.timeout_ms() == -1);
  return keys;
}

// A byte a read, with a pause of `pause_ms` after each; the keys are taken
// as they come.
std::vector<Key> decode_byte_by_byte(KeyDecoder decoder, std::string_view bytes, int pause_ms) {
  std::vector<Key> keys;
  for (const char byte : bytes) {
    decoder.feed(std::string_view(&byte, 1));
    require_sane_timeout(decoder);
    take_keys(decoder, keys);
    decoder.elapse(pause_ms);
    require_sane_timeout(decoder);
    if (pause_ms >= KeyDecoder::kEscapeTimeoutMs) FUZZ_REQUIRE(decoder.timeout_ms() == -1);
    take_keys(decoder, keys);
  }
  decoder.end_of_input();
  take_keys(decoder, keys);
  FUZZ_REQUIRE(decoder.timeout_ms() == -1);
  return keys;
}

void require_keys_fit_the_bytes(const std::vector<Key>& keys, std::string_view bytes) {
  FUZZ_REQUIRE(keys.size() <= bytes.size());
  const auto count_bytes = [&](std::initializer_list<char> of) {
    return std::count_if(
        bytes.begin(), bytes.end(), [&](char b) { return std::find(of.begin(), of.end(), b) != of.end(); });
  };
  const auto count_keys = [&](Key::Type type) {
    return std::count_if(keys.begin(), keys.end(), [&](const Key& k) { return k.type == type; });
  };
  for (const Key& key : keys) {
    FUZZ_REQUIRE(key.type != Key::Type::StreamEnded && key.type != Key::Type::Wakeup);
    if (key.type == Key::Type::Char) {
      const auto c = static_cast<unsigned char>(key.ch);
      FUZZ_REQUIRE(c >= 0x20 && c != 0x7F);
    } else {
      FUZZ_REQUIRE(key.ch == 0);
    }
  }
  FUZZ_REQUIRE(count_keys(Key::Type::Break) == count_bytes({'\x03'}));
  FUZZ_REQUIRE(count_keys(Key::Type::EofKey) <= count_bytes({'\x04', '\x1a'}));
  FUZZ_REQUIRE(count_keys(Key::Type::Enter) <= count_bytes({'\r', '\n'}));
  FUZZ_REQUIRE(count_keys(Key::Type::Backspace) <= count_bytes({'\x7f', '\x08'}));
  FUZZ_REQUIRE(count_keys(Key::Type::Tab) <= count_bytes({'\t'}));
  FUZZ_REQUIRE(count_keys(Key::Type::Escape) <= count_bytes({'\x1b'}));
}

void check_decoder(const KeyDecoder& fresh, std::string_view bytes) {
  const std::vector<Key> whole = decode_in_one_read(fresh, bytes);
  require_keys_fit_the_bytes(whole, bytes);
  FUZZ_REQUIRE(decode_byte_by_byte(fresh, bytes, 0) == whole);
  FUZZ_REQUIRE(decode_byte_by_byte(fresh, bytes, KeyDecoder::kEscapeTimeoutMs - 1) == whole);
  // Pauses that time every sequence out change the keys, never their sense.
  require_keys_fit_the_bytes(decode_byte_by_byte(fresh, bytes, KeyDecoder::kEscapeTimeoutMs), bytes);
}

const KeyDecoder& koi8r_decoder() {
  static const KeyDecoder decoder = KeyDecoder::for_encoding(console::posix::codeset_encoding("KOI8-R"));
  return decoder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check_decoder(KeyDecoder(), bytes);
  check_decoder(koi8r_decoder(), bytes);
  // Without bytes from 0x80 up the character set makes no difference.
  if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
    FUZZ_REQUIRE(decode_in_one_read(KeyDecoder(), bytes) == decode_in_one_read(koi8r_decoder(), bytes));
  return 0;
}
