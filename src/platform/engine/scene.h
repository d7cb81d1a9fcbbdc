#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/scene_object.h"

namespace sparkhollow::platform {

class Camera;
class Engine;

// One loaded scene: a root object whose hierarchy is the scene, and an index of its objects by
// name so look-ups stay cheap however often the game makes them.
class Scene {
 public:
  Scene(Engine& engine, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return *engine_; }
  SceneObject& Root() { return *root_; }

  // Makes a new object at the end of the root's children.
  SceneObject& Create(std::string name) { return root_->CreateChild(std::move(name)); }

  // The first object with the name in hierarchy order (active or not), or null.
  SceneObject* Find(std::string_view name) const;

  // The camera the scene is drawn with: the Camera component of the object "Camera", if any.
  Camera* MainCamera() const;

 private:
  friend class SceneObject;
  void Index(SceneObject& object);
  void Unindex(SceneObject& object);

  // Looks names up by string_view without making a string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };

  Engine* engine_;
  std::string name_;
  std::unordered_multimap<std::string, SceneObject*, NameHash, std::equal_to<>> byName_;
  std::unique_ptr<SceneObject> root_;
};

}  // namespace sparkhollow::platform
