#include "platform/engine/dismissable.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace sparkhollow::platform {
namespace {

// The last open panel of a hierarchy in pre-order; inactive branches hold no open panel.
void FindLastOpen(SceneObject& object, Dismissable*& last) {
  if (!object.ActiveSelf() || object.PendingDestroy()) return;
  for (const auto& component : object.Components()) {
    if (auto* panel = dynamic_cast<Dismissable*>(component.get()); panel && panel->IsOpen())
      last = panel;
  }
  for (const auto& child : object.Children()) FindLastOpen(*child, last);
}

}  // namespace

bool Dismissable::IsOpen() const {
  const SceneObject& object = Object();
  if (!enabled || object.PendingDestroy() || !object.ActiveInHierarchy()) return false;
  const Vec2 scale = object.WorldTransform().ScaleFactors();
  return std::min(scale.x, scale.y) > kClosedScale;
}

Dismissable* TopmostOpen(Scene& scene) {
  Dismissable* last = nullptr;
  FindLastOpen(scene.Root(), last);
  return last;
}

bool DismissTopmost(Engine& engine) {
  // What is kept across loads is drawn over the scene, so its open panel is the topmost.
  Dismissable* panel = nullptr;
  FindLastOpen(engine.PersistentRoot(), panel);
  if (panel == nullptr) panel = TopmostOpen(engine.CurrentScene());
  if (panel == nullptr) return false;
  // The handler may destroy the panel or load a scene: copy it before it runs.
  const std::function<void()> dismiss = panel->onDismiss;
  if (dismiss) dismiss();
  return true;
}

}  // namespace sparkhollow::platform
