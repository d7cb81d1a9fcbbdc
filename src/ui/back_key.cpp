#include "ui/back_key.h"

#include "platform/back_handler.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/engine.h"

namespace sparkhollow::ui {
namespace {

// The first component in a hierarchy that answers the back key.
platform::BackHandler* FindBackHandler(platform::SceneObject& object) {
  for (const auto& component : object.Components()) {
    if (auto* handler = dynamic_cast<platform::BackHandler*>(component.get())) return handler;
  }
  for (const auto& child : object.Children()) {
    if (platform::BackHandler* handler = FindBackHandler(*child)) return handler;
  }
  return nullptr;
}

}  // namespace

BackKey& BackKey::Create(platform::SceneObject& parent) {
  return parent.CreateChild("BackKey").Add<BackKey>();
}

void BackKey::Update(float dt) {
  (void)dt;
  platform::Engine& engine = GetEngine();
  if (!engine.BackReleased()) return;
  // An open dialog is closed first; only with none open does the screen behind hear the key.
  if (platform::DismissTopmost(engine)) return;
  if (platform::BackHandler* handler = FindBackHandler(engine.CurrentScene().Root()))
    handler->OnBackKey();
}

}  // namespace sparkhollow::ui
