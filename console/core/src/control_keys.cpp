#include "console/control_keys.hpp"

namespace console {

Key control_character_key(char32_t c) {
  switch (c) {
    case 0x03:
      return Key::of(Key::Type::Break);
    case 0x04:
    case 0x1A:
      return Key::of(Key::Type::EofKey);
    case 0x08:
    case 0x7F:
      return Key::of(Key::Type::Backspace);
    case 0x09:
      return Key::of(Key::Type::Tab);
    case 0x0A:
    case 0x0D:
      return Key::of(Key::Type::Enter);
    case 0x1B:
      return Key::of(Key::Type::Escape);
    default:
      return Key::of(Key::Type::Other);
  }
}

}  // namespace console
