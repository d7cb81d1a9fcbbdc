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

// The pieces every screen is built from, in the game's look: labels, buttons from the "ui"
// atlas, panels that grow out of nothing, the colour themes' decorations, and the screens' shared
// routines (the tall-screen layout and the loading cover).
namespace widgets {

// An empty label of `size` points at `position`, whose texts shrink to fit `box` (see
// Label::maxSize; the default sets no limit).
SceneObject& LabelObject(SceneObject& parent, const std::string& name, Vec3 position, float size,
                         Vec2 box = {});

// A label that wraps its text at `width` units, and shrinks it when the lines stand taller than
// `height` (0: no limit).
SceneObject& WrappedLabel(SceneObject& parent, const std::string& name, Vec3 position, float size,
                          float width, float height = 0);

// A button that calls `handler` when tapped: a "ui" sprite drawn at `scale` of its image size.
SceneObject& IconButton(SceneObject& parent, const std::string& name, const std::string& sprite,
                        Vec3 position, std::function<void()> handler, float scale = 1.0f);

// A wide button with a text on it (its label object is named "Label", its text kept inside the
// button's face); `label` receives it. The words are dark on the bright "btn_wide" and light on
// the others.
SceneObject& TextButton(SceneObject& parent, const std::string& name, const std::string& sprite,
                        Vec3 position, std::function<void()> handler, Label** label = nullptr);

// A panel at the scene's root that grows from nothing when its scale tween plays forward; its
// face is `sprite` drawn at `size` and goes into `tinted` (the sprites the theme colours).
SceneObject& GrowingPanel(Scene& scene, const std::string& name, const std::string& sprite,
                          Vec2 size, std::vector<Sprite*>& tinted);

// The sky and skyline of a colour theme, in an object named "Theme" + its number. The object
// stands where the tall-screen layout expects it ("Theme1" 133 units above its tall-screen place
// of y = -283, "Theme2" above y = -50), so on both shapes the skyline sits on the screen's bottom.
SceneObject& ThemeDecor(SceneObject& parent, int theme);

// A screen's content object "MainPanel" with the decorations of both colour themes behind it,
// theme 2 hidden until the theme switch shows it.
SceneObject& MainPanel(Scene& scene, SceneObject*& theme1, SceneObject*& theme2);

// The cover a screen shows while the next one loads: a dark sheet with "LoadingLabel".
SceneObject& LoadingCover(Scene& scene);

// The earn-coins panel "WatchAdsPanel": five coins for a video, with its watch and close buttons.
// The back key closes it as its close button does (it is a Dismissable calling `onClose`).
SceneObject& EarnCoinsPanel(Scene& scene, std::function<void()> onWatch,
                            std::function<void()> onClose, std::vector<Sprite*>& tinted);

// The coins ("MoneyLabel", gold) and the score (a star and the label named `scoreName`) in the
// top right corner, where every screen shows them.
void CoinsAndScore(SceneObject& top, const std::string& scoreName);

// A small gold button with a coin and a plus that opens the earn-coins panel.
SceneObject& EarnCoinsButton(SceneObject& parent, Vec3 position, std::function<void()> handler);

// Every screen's tall-screen layout: when the screen is at least twice as high as it is wide,
// the camera "Camera" shows more (size 1.15) and "Theme1", "Theme2" and "TopPanel" move; the
// themes' skies stay centred and grow to fill the taller view, their skylines to its width.
void SetResolution(Engine& engine);

// Shows "Theme2" exactly when `currentTheme` is "theme2".
void SetTheme(Engine& engine, const std::string& currentTheme);

// The loading transition: hides `mainPanel`, shows `loadingPanel` with `loadingText` in
// "LoadingLabel", and loads `scene`. A scene that is not there is only logged by the engine,
// and the screen stays as it was.
void LoadBehindCover(Engine& engine, SceneObject* mainPanel, SceneObject* loadingPanel,
                     const std::string& loadingText, const std::string& scene);

// Writes `text` into the first label of the object named `name`, when there is one.
void SetLabel(Engine& engine, const std::string& name, const std::string& text);

// Plays a sound effect ("button", "turn", ...) on the sound object "Sound", when there is one.
void PlayEffect(Engine& engine, std::string_view effect);

// Closes the panel named `name` at once: its scale tween back at its start, the panel shrunk to
// nothing.
void HidePanel(Engine& engine, const std::string& name);

// Plays the scale tween of the object named `name` forward or in reverse.
void PlayPanel(Engine& engine, const std::string& name, bool forward);

}  // namespace widgets
}  // namespace sparkhollow::platform
