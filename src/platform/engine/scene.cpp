#include "platform/engine/scene.h"

#include <algorithm>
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

namespace {

// The object's ancestors from the root down, the object last.
void PathFromRoot(const SceneObject& object, std::vector<const SceneObject*>& path) {
  path.clear();
  for (const SceneObject* up = &object; up != nullptr; up = up->Parent()) path.push_back(up);
  std::reverse(path.begin(), path.end());
}

// True when `a` comes before `b` in hierarchy order (pre-order: an object before its children,
// earlier siblings before later ones).
bool ComesBefore(const SceneObject& a, const SceneObject& b) {
  std::vector<const SceneObject*> pathA, pathB;
  PathFromRoot(a, pathA);
  PathFromRoot(b, pathB);
  std::size_t depth = 0;
  while (depth < pathA.size() && depth < pathB.size() && pathA[depth] == pathB[depth]) ++depth;
  if (depth == pathA.size()) return true;  // a is b or one of its ancestors
  if (depth == pathB.size()) return false;
  // The two branches part below a common parent: the sibling met first leads.
  if (depth == 0) return false;  // different hierarchies: nothing to order by
  for (const auto& child : pathA[depth - 1]->Children()) {
    if (child.get() == pathA[depth]) return true;
    if (child.get() == pathB[depth]) return false;
  }
  return false;
}

}  // namespace

SceneObject* Scene::Find(std::string_view name) const {
  const auto [first, last] = byName_.equal_range(name);
  if (first == last) return nullptr;
  // Several objects may share the name: the first in hierarchy order wins.
  SceneObject* best = first->second;
  for (auto it = std::next(first); it != last; ++it) {
    if (ComesBefore(*it->second, *best)) best = it->second;
  }
  return best;
}

Camera* Scene::MainCamera() const {
  SceneObject* object = Find("Camera");
  return object != nullptr ? object->Get<Camera>() : nullptr;
}

}  // namespace sparkhollow::platform
