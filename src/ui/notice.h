#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/engine/engine.h"

namespace sparkhollow::ui {

// Shows `text` (wrapped, line breaks kept) on a dark card centred `y` units above the middle of
// the window (near the top by default), over every screen and across scene loads, for `seconds`
// of game time; taps go through to the screen below. The card is the object "Notice", its words
// the label "NoticeLabel". A second notice replaces the first.
void ShowNotice(platform::Engine& engine, const std::string& text, float seconds, float y = 300);

// `text`, then `path` on lines of its own of at most `perLine` characters, broken after a "/"
// where it can be and inside a name only when the name alone is longer than a line: a path has
// no spaces to wrap at, and a long one would run out of the card.
std::string WithPath(const std::string& text, const std::filesystem::path& path,
                     std::size_t perLine = 30);

}  // namespace sparkhollow::ui
