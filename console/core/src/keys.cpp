#include "console/keys.hpp"

#include <algorithm>
#include <utility>

#include "console/control_keys.hpp"
#include "console/cp866.hpp"

namespace console {
namespace {

constexpr unsigned char kEsc = 0x1B;
bool is_final(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool is_parameter_or_intermediate(unsigned char b) { return b >= 0x20 && b <= 0x3F; }

}  // namespace

KeyDecoder::KeyDecoder(const std::array<std::int16_t, 128>& high_bytes) : utf8_(false), high_bytes_(high_bytes) {}

void KeyDecoder::feed(std::string_view bytes) {
  idle_ms_ = 0;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    step(b);
  }
}

void KeyDecoder::elapse(int ms) {
  if (state_ == State::Ground) return;
  idle_ms_ += ms;
  if (idle_ms_ >= kEscapeTimeoutMs) finish_pending();
}

void KeyDecoder::end_of_input() {
  if (state_ != State::Ground) finish_pending();
}

int KeyDecoder::timeout_ms() const {
  if (state_ == State::Ground) return -1;
  return std::max(0, kEscapeTimeoutMs - idle_ms_);
}

std::optional<Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

// A sequence cut short by time or by the end of input: a lone ESC is the Esc
// key, anything longer a key that types nothing.
void KeyDecoder::finish_pending() {
  release_held_escape();
  emit(Key::of(state_ == State::Escape ? Key::Type::Escape : Key::Type::Other));
  alt_ = false;
  reset();
}

// No complete key sequence followed the held ESC at once: it was the Esc key.
void KeyDecoder::release_held_escape() {
  if (escape_held_) emit(Key::of(Key::Type::Escape));
  escape_held_ = false;
}

void KeyDecoder::step(unsigned char b) {
  ++length_;
  switch (state_) {
    case State::Ground:
      ground(b);
      return;

    case State::Escape:
      if (b == '[') {
        state_ = State::Csi;
      } else if (b == 'O') {
        state_ = State::Ss3;
      } else if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
        release_held_escape();
        state_ = State::String;  // OSC, DCS, APC, PM, SOS: pasted, never typed
      } else if (b == kEsc) {
        release_held_escape();
        escape_held_ = true;  // the Esc key, or the Alt of the sequence that follows
        length_ = 1;
      } else if (control_character_key(b) == Key::of(Key::Type::Break)) {
        release_held_escape();
        emit(control_character_key(b));  // Ctrl-C ends the program, Alt or not
        reset();
      } else if (b < 0x20) {
        // Alt with Enter, Backspace, Tab or another control key: the key
        // alone would edit the line, with Alt it types nothing.
        release_held_escape();
        emit(Key::of(Key::Type::Other));
        reset();
        after_cr_ = b == '\r';  // the LF of a CR LF belongs to it
      } else if (b >= 0x80 && utf8_) {
        release_held_escape();
        alt_ = true;  // Alt with a UTF-8 character
        reset();
        ground(b);
      } else {
        release_held_escape();
        emit(Key::of(Key::Type::Other));  // Alt+key
        reset();
      }
      return;

    case State::Csi:
      if (length_ == 3 && b == '[') {
        state_ = State::CsiLinuxFunction;  // the Linux console's F1 to F5
      } else if (length_ == 3 && b == 'M') {
        state_ = State::MouseX10;  // a mouse report: three bytes follow
      } else if (is_final(b)) {
        complete_key_sequence();
      } else if (!is_parameter_or_intermediate(b)) {
        broken_off_key_sequence(b);
      }
      return;

    case State::Ss3:
      if (is_final(b)) {
        complete_key_sequence();
      } else if (!(b >= 0x30 && b <= 0x3F)) {
        broken_off_key_sequence(b);
      }
      return;

    case State::CsiLinuxFunction:
      if (is_final(b))
        complete_key_sequence();
      else
        broken_off_key_sequence(b);
      return;

    case State::MouseX10:
      // Button and position, each 32 and more; a control byte is no part
      // of a report and stands on its own.
      if (b < 0x20)
        broken_off_key_sequence(b);
      else if (length_ == 6)
        complete_key_sequence();
      return;

    case State::String:
      string_byte(b);
      return;

    case State::StringC1:
      if (b == 0x9C) {  // ST as UTF-8 (C2 9C) ends it
        emit(Key::of(Key::Type::Other));
        reset();
      } else {
        state_ = State::String;
        string_byte(b);
      }
      return;

    case State::StringEscape:
      emit(Key::of(Key::Type::Other));
      reset();
      if (b != '\\') {  // not ST: that ESC begins something new
        state_ = State::Escape;
        length_ = 1;
        step(b);
      }
      return;

    case State::Utf8:
      switch (character_.feed(b)) {
        case utf8::Decoder::Step::More:
          return;
        case utf8::Decoder::Step::BrokenOff:
          emit(Key::of(Key::Type::Other));  // a character broken off
          alt_ = false;
          reset();
          ground(b);
          return;
        case utf8::Decoder::Step::Invalid:
          emit(Key::of(Key::Type::Other));
          break;
        case utf8::Decoder::Step::Character: {
          const char32_t cp = character_.code_point();
          if (!alt_ && begin_c1_sequence(cp)) return;
          const int byte = alt_ ? -1 : cp866::from_unicode(cp);
          emit(byte < 0 ? Key::of(Key::Type::Other) : Key::character(static_cast<char>(byte)));
          break;
        }
      }
      alt_ = false;
      reset();
      return;
  }
}

// A byte of an OSC, DCS, APC, PM or SOS string, which ends with BEL, with
// ST (ESC \, or the C1 ST in UTF-8) or at any other control byte.
void KeyDecoder::string_byte(unsigned char b) {
  if (b == 0x07 || b == 0x18 || b == 0x1A) {  // BEL ends it; CAN and SUB cancel it
    emit(Key::of(Key::Type::Other));
    reset();
  } else if (b == kEsc) {
    state_ = State::StringEscape;
  } else if (b == 0xC2 && utf8_) {
    state_ = State::StringC1;  // perhaps ST; C2 is never inside another character
  } else if (b < 0x20) {
    emit(Key::of(Key::Type::Other));
    reset();
    ground(b);
  }
}

// A cursor or function key: one key that types nothing, with the ESC before
// it, if any, as its Alt.
void KeyDecoder::complete_key_sequence() {
  escape_held_ = false;
  emit(Key::of(Key::Type::Other));
  reset();
}

// Broken off by a byte that cannot go on: that byte stands on its own.
void KeyDecoder::broken_off_key_sequence(unsigned char b) {
  release_held_escape();
  emit(Key::of(Key::Type::Other));
  reset();
  ground(b);
}

// The C1 forms of CSI, SS3 and the control strings, pasted as UTF-8, open
// the same sequences as their ESC forms, so that none of it types anything.
bool KeyDecoder::begin_c1_sequence(char32_t c1) {
  switch (c1) {
    case 0x9B:
      state_ = State::Csi;
      break;
    case 0x8F:
      state_ = State::Ss3;
      break;
    case 0x90:
    case 0x98:
    case 0x9D:
    case 0x9E:
    case 0x9F:
      state_ = State::String;
      break;
    default:
      return false;
  }
  length_ = 3;  // past the point where "[" would mean a Linux console key
  return true;
}

void KeyDecoder::ground(unsigned char b) {
  length_ = 1;
  const bool after_cr = after_cr_;
  after_cr_ = false;
  if (b >= 0x80) {
    if (!utf8_) {
      const int byte = high_bytes_[b - 0x80];
      emit(byte < 0 ? Key::of(Key::Type::Other) : Key::character(static_cast<char>(byte)));
      return;
    }
    if (character_.feed(b) == utf8::Decoder::Step::More) {
      state_ = State::Utf8;
    } else {
      emit(Key::of(Key::Type::Other));  // not a UTF-8 lead byte
      alt_ = false;
    }
    return;
  }
  if (b == kEsc) {
    state_ = State::Escape;  // a key of its own, or the start of a sequence
  } else if (b >= 0x20 && b != 0x7F) {
    emit(Key::character(static_cast<char>(b)));
  } else if (b != '\n' || !after_cr) {  // the LF of a CR LF is no key of its own
    emit(control_character_key(b));
    after_cr_ = b == '\r';
  }
}

}  // namespace console
