/*
 * Writes keys and pointer buttons to a stream as short names, with "?" for values outside the
 * enums.
 */
#include "platform/engine/input.h"

namespace sparkhollow::platform {

std::ostream& operator<<(std::ostream& out, Key key) {
  // Indexed by the enum's number, so the order must follow Key's values: F12 is 17, the last of 18
  // entries.
  static constexpr const char* kNames[] = {"None", "Up", "Down", "Left",  "Right", "W",
                                           "A",    "S",  "D",    "Space", "Enter", "Back",
                                           "Tab",  "H",  "L",    "Z",     "Y",     "F12"};
  const auto index = static_cast<std::size_t>(key);
  return out << (index < std::size(kNames) ? kNames[index] : "?");
}

std::ostream& operator<<(std::ostream& out, PointerButton button) {
  switch (button) {
    case PointerButton::Left:
      return out << "left";
    case PointerButton::Right:
      return out << "right";
    case PointerButton::Middle:
      return out << "middle";
  }
  return out << "?";
}

}  // namespace sparkhollow::platform
