/*
 * Turns the stored settings into what the player sees: a theme name becomes a tint, a palette a
 * suffix on a picture's name, and a text size a scale. ApplyStoredLook brings these together: the
 * colour theme goes on first, high contrast then overrides it, and one walk over the current scene
 * changes pictures, labels and tweens. That walk overwrites the objects' own values, and nothing
 * here keeps the earlier ones.
 */
#include "ui/theme.h"

#include <algorithm>
#include <functional>

#include "board/level_id.h"
#include "platform/engine/art_catalog.h"
#include "platform/engine/label.h"
#include "platform/engine/tween.h"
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
  // The test for less than 1 comes before the cast, so a negative number never turns into a huge
  // unsigned one. With a count of 2, "theme2" gives index 1, while "theme0" and "theme3" give
  // nothing.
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
  // A name without a colour leaves the sprites with the tint they already have.
  if (const platform::Color* tint = ThemeColor(theme)) {
    for (platform::Sprite* sprite : tinted) {
      if (sprite != nullptr) sprite->color = *tint;
    }
  }
  return theme;
}

// ---- Looks for every eye ----------------------------------------------------------------------

BoardPalette StoredPalette(const platform::PreferenceStore& store, platform::Log& log) {
  if (HighContrastOn(store, log)) return BoardPalette::HighContrast;
  return state::Get(store, state::Keys::ColorBlindPalette, log) == 1 ? BoardPalette::ColorBlind
                                                                     : BoardPalette::Standard;
}

std::string PaletteSprite(std::string_view sprite, BoardPalette palette) {
  const std::string_view suffix = palette == BoardPalette::ColorBlind     ? "_cb"
                                  : palette == BoardPalette::HighContrast ? "_hc"
                                                                          : "";
  std::string name(sprite);
  if (suffix.empty()) return name;
  // The last "@" counts as the density mark; without one the suffix goes at the end, so "coin"
  // becomes "coin_hc".
  const std::size_t density = name.rfind('@');
  name.insert(density == std::string::npos ? name.size() : density, suffix);
  return name;
}

bool HighContrastOn(const platform::PreferenceStore& store, platform::Log& log) {
  return state::Get(store, state::Keys::HighContrast, log) == 1;
}

float StoredTextScale(const platform::PreferenceStore& store, platform::Log& log) {
  const int size = state::Get(store, state::Keys::TextSize, log);
  // The clamp keeps a stray stored number inside the table: 7 reads as 2 and gives 1.4, and -1
  // reads as 0 and gives 1.0.
  return kTextScales[static_cast<std::size_t>(std::clamp(size, 0, 2))];
}

platform::Color HighContrastAccent() { return platform::Color::FromHex("FFD500"); }

std::string ThemedSprite(const platform::Engine& engine, const std::string& atlas,
                         const std::string& sprite) {
  if (!HighContrastOn(engine.Store(), engine.GetLog())) return sprite;
  std::string themed = PaletteSprite(sprite, BoardPalette::HighContrast);
  return engine.Art().File(atlas, themed) ? themed : sprite;
}

namespace {

// Visits an object before its children, depth first. The child lists are being walked meanwhile,
// so `visit` should change the objects and not the tree.
void ForEachObject(platform::SceneObject& object,
                   const std::function<void(platform::SceneObject&)>& visit) {
  visit(object);
  for (const auto& child : object.Children()) ForEachObject(*child, visit);
}

// A label colour that reads as gold: the coins, the scores, the highlights.
bool Golden(const platform::Color& color) {
  // The coins' FFD34D passes with red 1, green about 0.83 and blue about 0.30; white fails on its
  // blue.
  return color.r > 0.85f && color.g > 0.6f && color.b < 0.5f;
}

}  // namespace

std::string ApplyStoredLook(platform::Engine& engine, platform::SceneObject* theme2,
                            const std::vector<platform::Sprite*>& tinted) {
  platform::PreferenceStore& store = engine.Store();
  platform::Log& log = engine.GetLog();
  const std::string theme = ApplyStoredTheme(store, log, theme2, tinted);
  engine.SetTextScale(StoredTextScale(store, log));
  const bool contrast = HighContrastOn(store, log);
  // The switch is written at the first start; a store without it keeps the panels moving.
  const bool still = state::Has(store, state::Keys::AnimEnabled) &&
                     state::Get(store, state::Keys::AnimEnabled, log) != 1;
  // With neither setting on, no object needs a change and the walk over the scene is skipped.
  if (!contrast && !still) return theme;
  if (contrast) {
    // The high-contrast screens stand on the first theme's near-black pictures, untinted.
    if (theme2 != nullptr) theme2->SetActive(false);
    // This has to follow ApplyStoredTheme, which may just have put the second theme's colour on
    // the same sprites.
    for (platform::Sprite* sprite : tinted) {
      if (sprite != nullptr) sprite->color = platform::Color{1, 1, 1, 1};
    }
  }
  const platform::Color accent = HighContrastAccent();
  ForEachObject(engine.CurrentScene().Root(), [&](platform::SceneObject& object) {
    for (const auto& component : object.Components()) {
      platform::Component* part = component.get();
      if (contrast) {
        if (auto* sprite = platform::SceneObject::As<platform::Sprite>(part)) {
          // The board's pictures are the board view's to choose, by its palette and the power.
          if (sprite->atlas != "board" && sprite->atlas != "houses")
            sprite->spriteName = ThemedSprite(engine, sprite->atlas, sprite->spriteName);
        } else if (auto* label = platform::SceneObject::As<platform::Label>(part)) {
          const float alpha = label->color.a;
          // The accent FFD500 is golden by the same test (green about 0.84, blue 0), so a label
          // that already has it keeps it when the look is applied again.
          label->color = Golden(label->color) ? accent : platform::Color{1, 1, 1, 1};
          // The label's own alpha is put back, so a faded label stays as faded as it was.
          label->color.a = alpha;
        }
      }
      if (still) {
        // Only the duration changes, so code that plays a panel's tween needs no separate case for
        // still panels.
        if (auto* grow = dynamic_cast<platform::ScaleTween*>(part)) grow->duration = 0;
        if (auto* slide = dynamic_cast<platform::PositionTween*>(part)) slide->duration = 0;
      }
    }
  });
  // The stored name is returned even in high contrast, where the second theme's decoration stays
  // hidden.
  return theme;
}

}  // namespace sparkhollow::ui
