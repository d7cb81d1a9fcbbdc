/*
 * Keeps a tree in which each object owns its children and components through unique_ptr and holds
 * a raw pointer to its parent. Adopt and Detach move objects into and out of lists of children and
 * tell the engine with HierarchyChanged. World transforms are not stored but worked out from the
 * parents on request. Destroy only sets a mark; DestroyComponents is the separate step that runs
 * the Destroyed handlers and clears the index entries.
 */
#include "platform/engine/scene_object.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace sparkhollow::platform {

Engine& Component::GetEngine() const { return object_->GetEngine(); }

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::GetEngine() const { return scene_->GetEngine(); }

void SceneObject::SetName(std::string name) {
  // The old entry has to go while name_ still holds the old name, since the index goes by name.
  scene_->Unindex(*this);
  name_ = std::move(name);
  scene_->Index(*this);
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
    if (!object->active_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  GetEngine().HierarchyChanged();
}

float SceneObject::RotationZ() const {
  // fmod keeps the sign of the angle, hence the step after it: 450 gives 90, and -90 becomes 270.
  float angle = std::fmod(rotation_, 360.0f);
  if (angle < 0) angle += 360.0f;
  return angle;
}

Transform2D SceneObject::LocalTransform() const {
  // Most objects never turn: the sine and cosine are worked out again only when the angle moves.
  if (std::bit_cast<std::uint32_t>(rotation_) != std::bit_cast<std::uint32_t>(turned_.degrees)) {
    // With unit scale, a and b are the bare cosine and sine, so a change of scale alone needs no
    // new trigonometry.
    const Transform2D unit = Transform2D::FromLocal({}, rotation_, {1, 1, 1});
    turned_ = {rotation_, unit.a, unit.b};
  }
  const float cs = turned_.cos, sn = turned_.sin;
  return {cs * localScale.x, sn * localScale.x, -sn * localScale.y,
          cs * localScale.y, localPosition.x,   localPosition.y};
}

Transform2D SceneObject::WorldTransform() const {
  Transform2D world = LocalTransform();
  // Each ancestor goes on the left, so a point passes through the object's own transform first and
  // the root's last.
  for (const SceneObject* up = parent_; up != nullptr; up = up->parent_)
    world = up->LocalTransform() * world;
  return world;
}

SceneObject& SceneObject::CreateChild(std::string name) {
  auto child = std::make_unique<SceneObject>(*scene_, std::move(name));
  SceneObject& made = *child;
  // The child already belongs to this scene, so Adopt skips its index step and the entry must be
  // made here.
  scene_->Index(made);
  Adopt(std::move(child));
  return made;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
  if (parent_ == nullptr) return nullptr;
  auto& siblings = parent_->children_;
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& c) { return c.get() == this; });
  // Without this move the erase would delete the object whose method is running.
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  GetEngine().HierarchyChanged();
  return self;
}

namespace {

// Moves a hierarchy into another scene's index.
void Rehome(SceneObject& object, Scene& from, Scene& to,
            const std::function<void(SceneObject&, Scene&, Scene&)>& each) {
  each(object, from, to);
  for (const auto& child : object.Children()) Rehome(*child, from, to, each);
}

}  // namespace

void SceneObject::Adopt(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  if (child->scene_ != scene_) {
    // Moving into another scene (an object kept across loads): the index moves with it.
    Scene& from = *child->scene_;
    Rehome(*child, from, *scene_, [](SceneObject& object, Scene& oldScene, Scene& newScene) {
      oldScene.Unindex(object);
      object.scene_ = &newScene;
      newScene.Index(object);
    });
  }
  children_.push_back(std::move(child));
  GetEngine().HierarchyChanged();
}

void SceneObject::SetParent(SceneObject& parent, bool keepWorld) {
  if (&parent == parent_ || &parent == this) return;
  // Taken before Detach clears parent_, after which the walk up would end at this object.
  const Transform2D world = WorldTransform();
  std::unique_ptr<SceneObject> self = Detach();
  if (!self) return;
  parent.Adopt(std::move(self));
  if (keepWorld) {
    // Cancels the new parent's transform: under an unturned, unscaled parent at x = 100, a world x
    // of 150 becomes a local 50. The 2D transform has no depth, so both z values stay.
    const Transform2D local = parent.WorldTransform().Inverse() * world;
    localPosition = {local.tx, local.ty, localPosition.z};
    const Vec2 scale = local.ScaleFactors();
    localScale = {scale.x, scale.y, localScale.z};
    rotation_ = local.RotationDegrees();
  }
}

SceneObject* SceneObject::Find(std::string_view name) {
  if (name_ == name) return this;
  for (const auto& child : children_) {
    if (SceneObject* found = child->Find(name)) return found;
  }
  return nullptr;
}

std::vector<SceneObject*> SceneObject::FindAll(std::string_view name) {
  std::vector<SceneObject*> found;
  CollectNamed(name, found);
  return found;
}

void SceneObject::CollectNamed(std::string_view name, std::vector<SceneObject*>& found) {
  if (name_ == name) found.push_back(this);
  for (const auto& child : children_) child->CollectNamed(name, found);
}

void SceneObject::AddComponent(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& added = *component;
  components_.push_back(std::move(component));
  GetEngine().HierarchyChanged();
  // Runs last, so the handler can already reach its object and be found among the components.
  added.Created();
}

void SceneObject::RemoveComponent(Component* component) {
  const auto it = std::find_if(components_.begin(), components_.end(),
                               [component](const auto& c) { return c.get() == component; });
  if (it == components_.end()) return;
  // Held here until the function ends, so Destroyed runs on a component that is out of the list
  // but not yet freed.
  std::unique_ptr<Component> removed = std::move(*it);
  components_.erase(it);
  GetEngine().HierarchyChanged();
  removed->Destroyed();
}

SceneObject& SceneObject::Clone(SceneObject& parent, std::string name) const {
  std::unordered_map<const SceneObject*, SceneObject*> copies;
  std::vector<std::pair<Component*, const Component*>> components;
  const std::function<void(const SceneObject&, SceneObject&)> copy = [&](const SceneObject& from,
                                                                         SceneObject& to) {
    copies[&from] = &to;
    to.active_ = from.active_;
    to.localPosition = from.localPosition;
    to.localScale = from.localScale;
    to.rotation_ = from.rotation_;
    for (const auto& component : from.components_) {
      std::unique_ptr<Component> clone = component->Clone();
      if (!clone) continue;
      // A copy-constructed clone carries over the original's state, so its start flag and owner
      // are set anew.
      clone->started_ = false;
      clone->object_ = &to;
      components.emplace_back(clone.get(), component.get());
      to.components_.push_back(std::move(clone));
    }
    for (const auto& child : from.children_) copy(*child, to.CreateChild(child->name_));
  };
  SceneObject& root = parent.CreateChild(std::move(name));
  copy(*this, root);
  GetEngine().HierarchyChanged();
  // Pointers into the copied hierarchy lead to the copies; null and objects outside it come back
  // unchanged.
  const ObjectRemap remap = [&copies](SceneObject* object) {
    const auto it = copies.find(object);
    return it == copies.end() ? object : it->second;
  };
  // Waits until the whole copy stands, because a component may refer to an object that is copied
  // after it.
  for (const auto& [clone, original] : components) {
    clone->Remap(remap);
    clone->Created();
  }
  return root;
}

void SceneObject::Destroy() {
  destroyed_ = true;
  GetEngine().HierarchyChanged();
  GetEngine().DestroyRequested();
}

void SceneObject::DestroyComponents() {
  // Children go first, so their handlers run before those of the objects above them.
  for (const auto& child : children_) child->DestroyComponents();
  for (const auto& component : components_) component->Destroyed();
  scene_->Unindex(*this);
  GetEngine().HierarchyChanged();
}

}  // namespace sparkhollow::platform
