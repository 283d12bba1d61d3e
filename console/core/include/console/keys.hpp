// The decoder that turns what a terminal sends into key presses (key.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/encoding.hpp"
#include "console/key.hpp"
#include "console/utf8.hpp"

namespace console {

// What turns a back end's input into key presses, as the key loop
// (key_loop.hpp) asks for them: the keys decoded so far, and the time a
// pending sequence may still wait for the rest of it.
class KeyParser {
 public:
  virtual ~KeyParser() = default;
  virtual std::optional<Key> next() = 0;
  virtual bool has_key() const = 0;
  // Drops every decoded key not yet handed out.
  virtual void discard() = 0;
  // Milliseconds until a pending sequence times out, or -1 when nothing is pending.
  virtual int timeout_ms() const { return -1; }
  // `ms` milliseconds have passed since the last input with no new one.
  virtual void elapse(int /*ms*/) {}
  // No more input will come: whatever is pending is complete.
  virtual void end_of_input() {}
};

// An incremental parser: it is fed the bytes as they arrive and told how
// much time has passed, and hands out complete key presses in order.  It
// touches no file and no clock.
class KeyDecoder : public KeyParser {
 public:
  // A lone ESC is a key of its own once this long passes with no further
  // byte; the same ends a sequence cut short.
  static constexpr int kEscapeTimeoutMs = 40;

  // For a terminal that sends UTF-8.
  KeyDecoder() = default;
  // For a terminal with a one-byte character set: the code page 866 byte
  // for each input byte 0x80 to 0xFF, or -1 where there is none.
  explicit KeyDecoder(const std::array<std::int16_t, 128>& high_bytes);
  // For a terminal whose characters are encoded as `encoding` says.
  static KeyDecoder for_encoding(const Encoding& encoding) {
    return encoding.utf8 ? KeyDecoder() : KeyDecoder(encoding.typed_high);
  }

  // Whether the bytes are UTF-8.
  bool utf8() const { return utf8_; }

  void feed(std::string_view bytes);
  void elapse(int ms) override;
  void end_of_input() override;
  int timeout_ms() const override;

  std::optional<Key> next() override;
  bool has_key() const override { return !keys_.empty(); }
  void discard() override { keys_.clear(); }

 private:
  enum class State : std::uint8_t {
    Ground,
    Escape,
    Csi,
    CsiLinuxFunction,
    MouseX10,
    Ss3,
    String,
    StringEscape,
    StringC1,
    Utf8,
  };
  void step(unsigned char b);
  void emit(Key key) { keys_.push_back(key); }
  void finish_pending();
  void reset() {
    state_ = State::Ground;
    length_ = 0;
    character_.reset();
  }
  void ground(unsigned char b);
  bool begin_c1_sequence(char32_t c1);
  void string_byte(unsigned char b);
  void release_held_escape();
  void complete_key_sequence();
  void broken_off_key_sequence(unsigned char b);

  std::deque<Key> keys_;
  State state_ = State::Ground;
  bool utf8_ = true;
  std::array<std::int16_t, 128> high_bytes_{};
  bool after_cr_ = false;  // a following LF belongs to this CR
  bool alt_ = false;       // the UTF-8 character follows an ESC
  // An ESC came right after another: the first is the Esc key unless a
  // complete key sequence follows at once (Alt with a cursor or function
  // key, as PuTTY and rxvt send it), which is then one key.
  bool escape_held_ = false;
  utf8::Decoder character_;  // a UTF-8 character under way
  int length_ = 0;           // bytes of the current sequence
  int idle_ms_ = 0;          // time since the last byte
};

}  // namespace console
