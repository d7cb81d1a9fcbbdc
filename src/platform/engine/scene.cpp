#include "platform/engine/scene.h"

#include <functional>

#include "platform/engine/camera.h"

namespace sparkhollow::platform {

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), root_(std::make_unique<SceneObject>(*this, "")) {}

Scene::~Scene() {
  if (root_) root_->DestroyComponents();
}

void Scene::Index(SceneObject& object) { byName_.emplace(object.Name(), &object); }

void Scene::Unindex(SceneObject& object) {
  auto [first, last] = byName_.equal_range(object.Name());
  for (auto it = first; it != last; ++it) {
    if (it->second == &object) {
      byName_.erase(it);
      return;
    }
  }
}

SceneObject* Scene::Find(std::string_view name) const {
  const auto [first, last] = byName_.equal_range(std::string(name));
  if (first == last) return nullptr;
  if (std::next(first) == last) return first->second;
  // Several objects share the name: the first in hierarchy order wins.
  return root_->Find(name);
}

Camera* Scene::MainCamera() const {
  SceneObject* object = Find("Camera");
  return object != nullptr ? object->Get<Camera>() : nullptr;
}

}  // namespace sparkhollow::platform
