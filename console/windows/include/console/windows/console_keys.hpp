// The keys of the Windows console: the key event records that
// ReadConsoleInputW gives, mapped straight to the console's keys.  Pure
// C++ without <windows.h>, so that its tests run on every platform; the
// numbers below are the Win32 API's own (winuser.h, wincon.h).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "console/keys.hpp"

namespace console::windows {

// A KEY_EVENT_RECORD, field by field.
struct KeyEventRecord {
  bool key_down = true;
  std::uint16_t repeat_count = 1;
  std::uint16_t virtual_key = 0;
  char16_t unicode_char = 0;  // UTF-16: a character beyond U+FFFF comes as two records
  std::uint32_t control_keys = 0;
};

// Virtual key codes.
namespace vk {
inline constexpr std::uint16_t kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kMenu = 0x12,
                               kCapital = 0x14, kEscape = 0x1B, kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24,
                               kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E,
                               kF1 = 0x70, kF12 = 0x7B, kLeftWindows = 0x5B, kRightWindows = 0x5C, kNumLock = 0x90,
                               kScroll = 0x91, kLeftShift = 0xA0, kRightMenu = 0xA5, kProcessKey = 0xE5, kApps = 0x5D,
                               kSleep = 0x5F, kBrowserBack = 0xA6, kLaunchApp2 = 0xB7, kOem1 = 0xBA, kOem3 = 0xC0,
                               kOem4 = 0xDB, kOem8 = 0xDF, kOem102 = 0xE2;
}  // namespace vk

// dwControlKeyState.
namespace control_key {
inline constexpr std::uint32_t kRightAlt = 0x0001, kLeftAlt = 0x0002, kRightCtrl = 0x0004, kLeftCtrl = 0x0008,
                               kShift = 0x0010;
}  // namespace control_key

// Turns key event records into key presses, in order, and a change of the
// window or buffer size into a Redraw.  Letters, digits and other
// characters type their Unicode character as code page 866 (Cyrillic
// included; a character it lacks types nothing), with the two halves of a
// surrogate pair joined; Enter, Backspace, Esc and Tab are their keys,
// with no wait after Esc: the console tells it from a sequence itself.
// Enter and a line feed right after it (CR LF) are one Enter, where they
// come in the same stretch of waiting records (a paste).
// Ctrl-C is the Break key, Ctrl-D and Ctrl-Z end the input.  Function and
// cursor keys and Alt with a key are one press that types nothing; Shift,
// Ctrl, Alt and the lock keys alone, and keys a Unix terminal sends nothing
// for (a dead key, Menu, the Windows keys, media and volume keys, an input
// method's keys), are no press at all.
class ConsoleKeyMapper : public KeyParser {
 public:
  void key_event(const KeyEventRecord& record);
  void resized() { keys_.push_back(Key::of(Key::Type::Redraw)); }

  std::optional<Key> next() override;
  // Whether next() has a key: records that are no press (a key let go,
  // Shift alone, the first half of a pair) give none.
  bool has_key() const override { return !keys_.empty(); }
  void discard() override { keys_.clear(); }
  // Every record waiting has been given: a line feed given after this was
  // typed later, and is a key of its own (Ctrl+Enter, which conhost and
  // Windows Terminal give as Enter with LF), not the LF of a CR LF.
  void end_of_waiting_records() { after_enter_ = false; }

 private:
  std::optional<Key> press(const KeyEventRecord& record);
  std::optional<Key> character(char16_t unit);

  std::deque<Key> keys_;
  char16_t high_surrogate_ = 0;  // the first half of a pair, waiting for the second
  bool after_enter_ = false;     // the last key press was Enter, not by a line feed
};

}  // namespace console::windows
