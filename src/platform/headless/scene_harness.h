#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/memory_preference_store.h"

namespace sparkhollow::platform {

class Label;
class Sprite;

// Runs scenes with no window for tests and tools: step frames with a chosen frame time, tap or
// hold objects by name, press back, set the clock and the language, read what is shown.
class SceneHarness {
 public:
  // A harness on the real art (for sprite sizes) with the given store; null gives it an
  // in-memory one of its own.
  SceneHarness(std::filesystem::path artFolder, PreferenceStore* store,
               RandomSource* random = nullptr);
  ~SceneHarness();

  Engine& GetEngine() { return *engine_; }
  HeadlessBackend& Backend() { return backend_; }
  MemoryLog& Log() { return log_; }

  // Loads a scene and steps until its objects have started.
  void Load(const std::string& scene);
  // Steps frames of `dt` seconds each (default: 60 a second), drawing each one.
  void Step(int frames = 1, float dt = 1.0f / 60);
  // Steps whole frames until `seconds` of game time have passed.
  void StepSeconds(float seconds, float dt = 1.0f / 60);

  // The object with the name, or a test failure message in an exception when there is none.
  SceneObject& Object(std::string_view name);
  SceneObject* Find(std::string_view name) { return engine_->Find(name); }
  // The label text of the named object (its first label in hierarchy order).
  std::string Text(std::string_view name);

  // Presses and releases the pointer on the object's centre, a frame apart, with a mouse button
  // and modifiers (a plain left click unless told). Throws when the object is not under the
  // pointer at the top (something covers it, or it has no collider).
  void Tap(std::string_view name, PointerButton button = PointerButton::Left,
           Modifiers modifiers = Modifiers::None);
  // A key pressed and released (with modifiers held), then a frame; Key::Back is the back key.
  void KeyPress(Key key, Modifiers modifiers = Modifiers::None);
  // Presses on the object, holds it for `seconds`, and releases.
  void Hold(std::string_view name, float seconds);
  void PressAt(Vec2 world);
  void ReleaseAt(Vec2 world);
  // The back key, down and up, then a frame.
  void Back();
  // Window focus lost (the app goes to the background) or gained, then a frame.
  void Pause(bool paused);

  // Sets the wall clock.
  void SetNow(std::chrono::system_clock::time_point now) { backend_.now = now; }
  // Sets the system language reported to the game.
  void SetLanguage(std::string language) { backend_.language = std::move(language); }

  // The centre of an object on screen, in window pixels.
  Vec2 ScreenPoint(const SceneObject& object);

 private:
  HeadlessBackend backend_;
  MemoryLog log_;
  std::unique_ptr<RandomSource> ownRandom_;
  MemoryPreferenceStore ownStore_;
  std::unique_ptr<ArtCatalog> art_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace sparkhollow::platform
