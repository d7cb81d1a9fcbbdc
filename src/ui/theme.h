#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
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

// ---- Looks for every eye ----------------------------------------------------------------------

// How the board tells lit pieces from dark ones: in the game's own colours, in the colour-blind
// palette (by brightness and shape), or in the high-contrast theme's white and accent.
enum class BoardPalette { Standard = 0, ColorBlind = 1, HighContrast = 2 };

// The board palette the stored settings choose; high contrast wins over the colour-blind palette,
// whose pieces it draws apart by shape too.
BoardPalette StoredPalette(const platform::PreferenceStore& store, platform::Log& log);

// The picture of `sprite` in `palette`: "_cb" or "_hc" added before a density mark
// ("5x5_line@2x" becomes "5x5_line_cb@2x"), the name itself in the standard palette.
std::string PaletteSprite(std::string_view sprite, BoardPalette palette);

// True when the stored settings ask for the high-contrast theme.
bool HighContrastOn(const platform::PreferenceStore& store, platform::Log& log);

// The text scale of the stored text size: 1.0, 1.2 or 1.4.
float StoredTextScale(const platform::PreferenceStore& store, platform::Log& log);

// The text scale of each text size, smallest first.
constexpr std::array<float, 3> kTextScales{1.0f, 1.2f, 1.4f};

// The accent colour of the high-contrast theme, its one colour beside white.
platform::Color HighContrastAccent();

// The picture a screen shows for `sprite` of `atlas` under the stored theme: its "_hc" picture in
// high contrast, when the art has one, else `sprite` itself.
std::string ThemedSprite(const platform::Engine& engine, const std::string& atlas,
                         const std::string& sprite);

// Every screen's look at its start: the colour theme (see ApplyStoredTheme), then the player's
// settings for every eye on the whole loaded scene: the high-contrast theme (the dusk theme
// hidden, the tint taken off, every picture of the screens (not of the board, whose view draws
// it in its palette) that has an "_hc" drawing swapped to it, and every
// label white, or the accent where it was gold), the animation switch (off, every panel's grow
// and slide takes no time, so a panel shows whole on the frame it opens) and the text size (the
// engine's text scale). Returns the stored colour theme.
std::string ApplyStoredLook(platform::Engine& engine, platform::SceneObject* theme2,
                            const std::vector<platform::Sprite*>& tinted = {});

}  // namespace sparkhollow::ui
