#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace sparkhollow::platform {

class Scene;

// A node of a scene: a name, an active flag, a transform relative to its parent, children drawn
// after (above) it in order, and components.
class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  // ---- Identity -------------------------------------------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  Scene& GetScene() const { return *scene_; }
  Engine& GetEngine() const;

  // ---- Activity -------------------------------------------------------------
  bool ActiveSelf() const { return active_; }
  // True when this object and every ancestor are active.
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  void Show() { SetActive(true); }
  void Hide() { SetActive(false); }

  // ---- Transform (degrees about the view axis, counter-clockwise) ----------------
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  Vec3 LocalRotation() const { return {0, 0, rotation_}; }
  void SetLocalRotation(Vec3 euler) { rotation_ = euler.z; }
  // The rotation about the view axis as the engine reads it back: in [0, 360).
  float RotationZ() const;
  Transform2D LocalTransform() const;
  Transform2D WorldTransform() const;

  // ---- Hierarchy ------------------------------------------------------------
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  // Makes a new, active child at the end of the children.
  SceneObject& CreateChild(std::string name);
  // Moves this object under `parent` (at the end of its children). With keepWorld the object
  // stays where it is on screen; otherwise it keeps its local transform.
  void SetParent(SceneObject& parent, bool keepWorld = false);
  // This object or its first descendant (pre-order) with the name, or null.
  SceneObject* Find(std::string_view name);
  // Every object of the hierarchy with the name, in pre-order.
  std::vector<SceneObject*> FindAll(std::string_view name);
  // A copy of this object, its components and its hierarchy, made a child of `parent`.
  SceneObject& Clone(SceneObject& parent, std::string name) const;
  // Removes the object and its hierarchy at the end of the frame.
  void Destroy();
  bool PendingDestroy() const { return destroyed_; }

  // ---- Components -----------------------------------------------------------
  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AddComponent(std::move(component));
    return added;
  }
  // The component as a T, or null. The engine's own final types are told by their tag; any
  // other type needs the cast.
  template <typename T>
  static T* As(Component* component) {
    if constexpr (std::is_final_v<T> && requires { T::kKind; }) {
      if constexpr (T::kKind != Component::Kind::Other) {
        return component->GetKind() == T::kKind ? static_cast<T*>(component) : nullptr;
      }
    }
    return dynamic_cast<T*>(component);
  }
  // The first component of type T, or null.
  template <typename T>
  T* Get() const {
    for (const auto& component : components_) {
      if (auto* typed = As<T>(component.get())) return typed;
    }
    return nullptr;
  }
  // The first component of type T on this object or a descendant, in pre-order.
  template <typename T>
  T* GetInChildren() const {
    if (T* own = Get<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->GetInChildren<T>()) return found;
    }
    return nullptr;
  }
  // Every component of type T on this object and its descendants, in pre-order.
  template <typename T>
  std::vector<T*> GetAllInChildren() const {
    std::vector<T*> found;
    CollectAll<T>(found);
    return found;
  }
  // Removes (and destroys) one component of this object.
  void RemoveComponent(Component* component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  void AddComponent(std::unique_ptr<Component> component);

 private:
  friend class Scene;
  friend class Engine;
  template <typename T>
  void CollectAll(std::vector<T*>& found) const {
    for (const auto& component : components_) {
      if (auto* typed = As<T>(component.get())) found.push_back(typed);
    }
    for (const auto& child : children_) child->CollectAll<T>(found);
  }
  void CollectNamed(std::string_view name, std::vector<SceneObject*>& found);
  std::unique_ptr<SceneObject> Detach();
  void Adopt(std::unique_ptr<SceneObject> child);
  void DestroyComponents();

  Scene* scene_;
  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  float rotation_ = 0;
  // The cosine and sine of the last angle the local transform was made for.
  struct Turned {
    float degrees = 0, cos = 1, sin = 0;
  };
  mutable Turned turned_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace sparkhollow::platform
