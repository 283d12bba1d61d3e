// A key press, as every key source and the console see it; the decoder of
// a terminal's bytes is keys.hpp.
#pragma once

#include <cstdint>

namespace console {

struct Key {
  enum class Type : std::uint8_t {
    Char,       // a character that types: `ch` is its code page 866 byte
    Enter,      // CR or LF (CR LF counts once)
    Backspace,  // DEL or BS
    Escape,     // a lone ESC
    Tab,
    Other,   // any other key: function, cursor, Alt+key, a control key,
             // a character that code page 866 lacks; it types nothing
    Break,   // Ctrl-C
    EofKey,  // Ctrl-D or Ctrl-Z: typed to end the input, as a terminal's
             // end-of-file character does
    // Not key presses; only key sources give these.
    StreamEnded,  // no more bytes will come, for good
    Wakeup,       // a signal interrupted the wait: time to bring the view up to date
    Redraw,       // the terminal was resized or resumed: draw everything again
  };
  Type type = Type::Other;
  char ch = 0;

  static constexpr Key character(char c) { return {Type::Char, c}; }
  static constexpr Key of(Type t) { return {t, 0}; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// A key type's name, for what a test prints.  Beside the type, so that a
// type added there is named here too (-Wswitch).
constexpr const char* name_of(Key::Type type) {
  switch (type) {
    case Key::Type::Char:
      return "Char";
    case Key::Type::Enter:
      return "Enter";
    case Key::Type::Backspace:
      return "Backspace";
    case Key::Type::Escape:
      return "Escape";
    case Key::Type::Tab:
      return "Tab";
    case Key::Type::Other:
      return "Other";
    case Key::Type::Break:
      return "Break";
    case Key::Type::EofKey:
      return "EofKey";
    case Key::Type::StreamEnded:
      return "StreamEnded";
    case Key::Type::Wakeup:
      return "Wakeup";
    case Key::Type::Redraw:
      return "Redraw";
  }
  return "a key type out of range";
}

}  // namespace console
