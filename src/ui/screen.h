#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"

namespace sparkhollow::ui {

// What every screen's controller does alike: the content panel that hides behind the loading
// cover while the next screen loads, the decorations of both colour themes and the panel faces
// the theme tints, and the tall-screen layout, which follows the window when it changes shape.
class Screen : public platform::Component {
 public:
  // ---- Scene references -----------------------------------------------------------------
  platform::SceneObject* MainPanel = nullptr;
  platform::SceneObject* LoadingPanel = nullptr;
  platform::SceneObject* Theme1 = nullptr;
  platform::SceneObject* Theme2 = nullptr;
  // Panel faces tinted with the colour of the chosen theme.
  std::vector<platform::Sprite*> ThemeBgs;

  // The text of a key in the player's language (the loading cover's "loading").
  virtual std::string Text(std::string_view key) const = 0;

  // Lays the screen out for the window's shape now: tall (at least twice as high as wide) or
  // not.
  void SetResolution();
  // Shows the stored colour theme (its decoration, and its tint on ThemeBgs) and the player's
  // settings for every eye: high contrast, still panels, the text size (see ApplyStoredLook).
  void SetTheme();
  // Hides the content behind the loading cover with its "loading" text and loads `scene`.
  void LoadBehindCover(const std::string& scene);

  // A window that changes between tall and not tall lays the screen out again.
  void Update(float dt) override;
  void Remap(const platform::ObjectRemap& remap) override;

 private:
  // The window size the layout was made for.
  platform::Vec2 laidOutFor_{};
};

// Implements Clone for a screen controller that can be copied as it is.
template <typename Derived>
class ScreenOf : public Screen {
 public:
  std::unique_ptr<platform::Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace sparkhollow::ui
