#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace sparkhollow::ui {

// Shows `text` (wrapped, line breaks kept) on a dark card centred `y` units above the middle of
// the window (near the top by default), over every screen and across scene loads, for `seconds`
// of game time; taps go through to the screen below. The card is the object "Notice", its words
// the label "NoticeLabel". A second notice replaces the first.
void ShowNotice(platform::Engine& engine, const std::string& text, float seconds, float y = 300);

}  // namespace sparkhollow::ui
