#include "ui/theme.h"

#include "board/level_id.h"
#include "state/preference_keys.h"

namespace sparkhollow::ui {

const std::array<platform::Color, 2>& ThemeColors() {
  static const std::array<platform::Color, 2> colors{platform::Color{1, 1, 1, 1},
                                                     platform::Color{1.0f, 0.86f, 0.78f, 1}};
  return colors;
}

std::optional<std::size_t> ThemeIndex(std::string_view theme, std::size_t count) {
  if (!theme.starts_with("theme")) return std::nullopt;
  const std::optional<int> number = ParseDecimal(theme.substr(5));
  if (!number || *number < 1 || static_cast<std::size_t>(*number) > count) return std::nullopt;
  return static_cast<std::size_t>(*number - 1);
}

const platform::Color* ThemeColor(std::string_view theme) {
  const std::optional<std::size_t> index = ThemeIndex(theme, ThemeColors().size());
  return index ? &ThemeColors()[*index] : nullptr;
}

std::string ApplyStoredTheme(const platform::PreferenceStore& store, platform::Log& log,
                             platform::SceneObject* theme2,
                             const std::vector<platform::Sprite*>& tinted) {
  const std::string theme = state::Get(store, state::Keys::CurrentTheme, log);
  if (theme2 != nullptr) theme2->SetActive(theme == "theme2");
  if (const platform::Color* tint = ThemeColor(theme)) {
    for (platform::Sprite* sprite : tinted) {
      if (sprite != nullptr) sprite->color = *tint;
    }
  }
  return theme;
}

}  // namespace sparkhollow::ui
