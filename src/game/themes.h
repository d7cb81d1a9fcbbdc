#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/level_id.h"
#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "platform/preference_store.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {

// The colour of each colour theme, in theme order ("theme1" first): the tint of the screens'
// theme backgrounds. The first keeps the art as drawn; the second warms it towards dusk.
inline const std::array<platform::Color, 2>& ThemeColors() {
  static const std::array<platform::Color, 2> colors{platform::Color{1, 1, 1, 1},
                                                     platform::Color{1.0f, 0.86f, 0.78f, 1}};
  return colors;
}

// The index of a theme named "theme" + its number in a list of `count` theme colours ("theme1"
// is 0), or nothing for a name that is not one of them.
inline std::optional<std::size_t> ThemeIndex(std::string_view theme, std::size_t count) {
  if (!theme.starts_with("theme")) return std::nullopt;
  const std::optional<int> number = ParseDecimal(theme.substr(5));
  if (!number || *number < 1 || static_cast<std::size_t>(*number) > count) return std::nullopt;
  return static_cast<std::size_t>(*number - 1);
}

// The colour of a theme named "theme" + its number, or null for a name that is not one.
inline const platform::Color* ThemeColor(std::string_view theme) {
  const std::optional<std::size_t> index = ThemeIndex(theme, ThemeColors().size());
  return index ? &ThemeColors()[*index] : nullptr;
}

// A screen's theme switch: shows `theme2` exactly when the stored "CurrentTheme" is "theme2" and
// tints `tinted` with the theme's colour. Returns the stored theme.
inline std::string ApplyStoredTheme(const platform::PreferenceStore* store,
                                    platform::SceneObject* theme2,
                                    const std::vector<platform::Sprite*>& tinted) {
  const std::string theme =
      store != nullptr ? store->GetString(state::Keys::CurrentTheme.name) : std::string();
  if (theme2 != nullptr) theme2->SetActive(theme == "theme2");
  if (const platform::Color* tint = ThemeColor(theme)) {
    for (platform::Sprite* sprite : tinted) {
      if (sprite != nullptr) sprite->color = *tint;
    }
  }
  return theme;
}

}  // namespace sparkhollow::game
