#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace sparkhollow::ui {

// The colour of each colour theme, in theme order ("theme1" first): the tint of the screens'
// theme backgrounds. The first keeps the art as drawn; the second warms it towards dusk.
const std::array<platform::Color, 2>& ThemeColors();

// The index of a theme named "theme" + its number in a list of `count` theme colours ("theme1"
// is 0), or nothing for a name that is not one of them.
std::optional<std::size_t> ThemeIndex(std::string_view theme, std::size_t count);

// The colour of a theme named "theme" + its number, or null for a name that is not one.
const platform::Color* ThemeColor(std::string_view theme);

// Every screen's theme switch: shows `theme2` exactly when the stored "CurrentTheme" is "theme2"
// and tints `tinted` with the theme's colour. Returns the stored theme.
// A stored name that is not a theme's shows the first theme, with a warning in `log`.
std::string ApplyStoredTheme(const platform::PreferenceStore& store, platform::Log& log,
                             platform::SceneObject* theme2,
                             const std::vector<platform::Sprite*>& tinted = {});

}  // namespace sparkhollow::ui
