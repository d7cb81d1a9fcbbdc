#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/label.h"
#include "platform/engine/math.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"

namespace sparkhollow::platform {
class Engine;
}  // namespace sparkhollow::platform

namespace sparkhollow::ui {

// The pieces every screen is built from, in the game's look: labels, buttons from the "ui"
// atlas, panels that grow out of nothing, the colour themes' decorations, and the screens' shared
// routines (the tall-screen layout and the loading cover).

// An empty label of `size` points at `position`, whose texts shrink to fit `box` (see
// Label::maxSize; the default sets no limit).
platform::SceneObject& LabelObject(platform::SceneObject& parent, const std::string& name,
                                   platform::Vec3 position, float size, platform::Vec2 box = {});

// A label that wraps its text at `width` units, and shrinks it when the lines stand taller than
// `height` (0: no limit).
platform::SceneObject& WrappedLabel(platform::SceneObject& parent, const std::string& name,
                                    platform::Vec3 position, float size, float width,
                                    float height = 0);

// A button that calls `handler` when tapped: a "ui" sprite drawn at `scale` of its image size.
platform::SceneObject& IconButton(platform::SceneObject& parent, const std::string& name,
                                  const std::string& sprite, platform::Vec3 position,
                                  std::function<void()> handler, float scale = 1.0f);

// A wide button with a text on it (its label object is named "Label", its text kept inside the
// button's face); `label` receives it. The words are dark on the bright "btn_wide" and light on
// the others.
platform::SceneObject& TextButton(platform::SceneObject& parent, const std::string& name,
                                  const std::string& sprite, platform::Vec3 position,
                                  std::function<void()> handler, platform::Label** label = nullptr);

// A panel at the scene's root that grows from nothing when its scale tween plays forward; its
// face is `sprite` drawn at `size` and goes into `tinted` (the sprites the theme colours).
platform::SceneObject& GrowingPanel(platform::Scene& scene, const std::string& name,
                                    const std::string& sprite, platform::Vec2 size,
                                    std::vector<platform::Sprite*>& tinted);

// The sky and skyline of a colour theme, in an object named "Theme" + its number. The object
// stands where the tall-screen layout expects it ("Theme1" 133 units above its tall-screen place
// of y = -283, "Theme2" above y = -50), so on both shapes the skyline sits on the screen's bottom.
platform::SceneObject& ThemeDecor(platform::SceneObject& parent, int theme);

// A screen's content object "MainPanel" with the decorations of both colour themes behind it,
// theme 2 hidden until the theme switch shows it.
platform::SceneObject& MainPanel(platform::Scene& scene, platform::SceneObject*& theme1,
                                 platform::SceneObject*& theme2);

// The cover a screen shows while the next one loads: a dark sheet with "LoadingLabel".
platform::SceneObject& LoadingCover(platform::Scene& scene);

// The earn-coins panel "WatchAdsPanel": five coins for a video, with its watch and close buttons,
// and "NoVideoLabel" saying `noVideoText` where the watch button stands while no video is ready
// (the advertising shows one or the other). The back key closes it as its close button does (it
// is a Dismissable calling `onClose`).
platform::SceneObject& EarnCoinsPanel(platform::Scene& scene, std::function<void()> onWatch,
                                      std::function<void()> onClose,
                                      std::vector<platform::Sprite*>& tinted,
                                      const std::string& noVideoText);

// The coins ("MoneyLabel", gold) and the score (a star and the label named `scoreName`) in the
// top right corner, where every screen shows them.
void CoinsAndScore(platform::SceneObject& top, const std::string& scoreName);

// A small gold button with a coin and a plus that opens the earn-coins panel.
platform::SceneObject& EarnCoinsButton(platform::SceneObject& parent, platform::Vec3 position,
                                       std::function<void()> handler);

// True for a screen at least twice as high as it is wide.
bool IsTallScreen(platform::Vec2 screen);

// Every screen's layout for its shape: on a tall screen the camera "Camera" shows more (size
// 1.15) and "Theme1", "Theme2" and "TopPanel" move; the themes' skies stay centred and grow to
// fill the taller view, their skylines to its width. Not tall puts all of it back as built.
void ApplyScreenShape(platform::Engine& engine, bool tall);

// The loading transition: hides `mainPanel`, shows `loadingPanel` with `loadingText` in
// "LoadingLabel", and loads `scene`. A scene that is not there is only logged by the engine,
// and the screen stays as it was.
void LoadBehindCover(platform::Engine& engine, platform::SceneObject* mainPanel,
                     platform::SceneObject* loadingPanel, const std::string& loadingText,
                     const std::string& scene);

// Writes `text` into the first label of the object named `name`, when there is one.
void SetLabel(platform::Engine& engine, const std::string& name, const std::string& text);

// Shows or hides the object named `name`, when there is one.
void ShowObject(platform::Engine& engine, const std::string& name, bool visible);

// Plays a sound effect ("button", "turn", ...) on the sound object "Sound", when there is one.
void PlayEffect(platform::Engine& engine, std::string_view effect);

// Closes the panel named `name` at once: its scale tween back at its start, the panel shrunk to
// nothing.
void HidePanel(platform::Engine& engine, const std::string& name);

// Plays the scale tween of the object named `name` forward or in reverse.
void PlayPanel(platform::Engine& engine, const std::string& name, bool forward);

}  // namespace sparkhollow::ui
