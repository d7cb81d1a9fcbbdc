#pragma once

#include <cstdint>
#include <ostream>

namespace sparkhollow::platform {

// The keys the game listens to. A gamepad's buttons arrive as these keys too (see the SDL
// backend): its D-pad as the arrows, A as Enter, X as H, Y as Shift+Space, the shoulders as
// Shift+Tab and Tab, Start as Enter; B and Back are the back key.
enum class Key : std::uint8_t {
  None = 0,
  Up = 1,
  Down = 2,
  Left = 3,
  Right = 4,
  W = 5,
  A = 6,
  S = 7,
  D = 8,
  Space = 9,
  Enter = 10,
  Back = 11,  // Escape, Backspace, the Android back key, the pad's B: the one back key
  Tab = 12,
  H = 13,
  L = 14,
  Z = 15,
  Y = 16,
  F12 = 17,
};

// The modifier keys held with a key or a click, as a set of flags.
enum class Modifiers : std::uint8_t { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };

constexpr Modifiers operator|(Modifiers a, Modifiers b) {
  return static_cast<Modifiers>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

// True when `held` includes every modifier of `wanted`.
constexpr bool Has(Modifiers held, Modifiers wanted) {
  return (static_cast<std::uint8_t>(held) & static_cast<std::uint8_t>(wanted)) ==
         static_cast<std::uint8_t>(wanted);
}

// The mouse button of a press; a touch is the left button.
enum class PointerButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

// A key going down (or repeating while held), as components receive it.
struct KeyEvent {
  Key key = Key::None;
  Modifiers modifiers = Modifiers::None;
  bool repeat = false;  // the system repeats a held key

  bool Shift() const { return Has(modifiers, Modifiers::Shift); }
  bool Ctrl() const { return Has(modifiers, Modifiers::Ctrl); }
};

// What the press, release or tap being delivered came from: its button and modifiers, and
// whether it was the keyboard focus pressing a button (Enter, Space, the pad's A).
struct PointerInfo {
  PointerButton button = PointerButton::Left;
  Modifiers modifiers = Modifiers::None;
  bool byKey = false;
};

// Names for test messages.
std::ostream& operator<<(std::ostream& out, Key key);
std::ostream& operator<<(std::ostream& out, PointerButton button);

}  // namespace sparkhollow::platform
