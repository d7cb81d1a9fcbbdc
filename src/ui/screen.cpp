/*
 * Hands a screen's layout, look and loading cover to the shared routines, and keeps the window
 * size of the last layout so that Update can tell a change of shape from a mere change of size.
 */
#include "ui/screen.h"

#include "platform/engine/engine.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::ui {

void Screen::SetResolution() {
  platform::Engine& engine = GetEngine();
  laidOutFor_ = engine.ScreenSize();
  ApplyScreenShape(engine, IsTallScreen(laidOutFor_));
}

void Screen::SetTheme() { ApplyStoredLook(GetEngine(), Theme2, ThemeBgs); }

void Screen::LoadBehindCover(const std::string& scene) {
  ui::LoadBehindCover(GetEngine(), MainPanel, LoadingPanel, Text("loading"), scene);
}

void Screen::Update(float dt) {
  (void)dt;
  const platform::Vec2 screen = GetEngine().ScreenSize();
  if (screen == laidOutFor_) return;
  // Only a change of shape moves anything; a window that grows in proportion stays laid out.
  const bool tall = IsTallScreen(screen);
  const bool wasTall = IsTallScreen(laidOutFor_);
  laidOutFor_ = screen;
  if (tall != wasTall) ApplyScreenShape(GetEngine(), tall);
}

void Screen::Remap(const platform::ObjectRemap& remap) {
  for (platform::SceneObject** object : {&MainPanel, &LoadingPanel, &Theme1, &Theme2})
    *object = remap(*object);
  for (platform::Sprite*& face : ThemeBgs) {
    // The map is asked for the face's owning object and the sprite is taken from what it returns;
    // a face left without an owner becomes null but keeps its slot, which the tinting skips.
    platform::SceneObject* owner = face != nullptr ? remap(&face->Object()) : nullptr;
    face = owner != nullptr ? owner->Get<platform::Sprite>() : nullptr;
  }
}

}  // namespace sparkhollow::ui
