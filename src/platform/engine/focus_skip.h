#pragma once

#include "platform/engine/component.h"

namespace sparkhollow::platform {

// Keeps the keyboard focus out of this object's hierarchy while it is enabled: its buttons are
// no focus stops, Tab and the arrows pass them by. A part of a screen that the keys reach in
// their own way (the game's board, with its cursor) carries one; disabling it lets the focus in
// again.
class FocusSkip : public ComponentOf<FocusSkip> {};

}  // namespace sparkhollow::platform
