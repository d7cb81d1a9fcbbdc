/*
 * Drives a real Engine on a headless backend, frame by frame. Step is the heart of it: it delivers
 * queued input, moves the clock, runs the frame and draws it, and the other actions end in it.
 * Pointer actions, Back and Pause talk to the engine directly, while KeyPress goes through the
 * backend's queue. Lookups by name throw when nothing matches, so a test stops at the cause.
 */
#include "platform/headless/scene_harness.h"

#include <stdexcept>

#include "platform/engine/box_collider.h"
#include "platform/engine/label.h"

namespace sparkhollow::platform {
namespace {

// A small generator for harnesses that are given none (the game passes its own).
class SimpleRandom final : public RandomSource {
 public:
  void Seed(std::uint64_t seed) override { state_ = seed * 2862933555777941757ULL + 3037000493ULL; }
  std::int32_t Range(std::int32_t minInclusive, std::int32_t maxInclusive) override {
    // An empty or single-value range returns its lower bound without advancing the state.
    if (maxInclusive <= minInclusive) return minInclusive;
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Widened to 64 bits before subtracting, as the distance between two 32-bit bounds may not fit
    // in 32 bits. For 1 to 6 the span is 6, so the remainder is 0 to 5 and the result 1 to 6.
    const auto span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive + 1);
    // Uses the high bits, because the low bits of a generator that multiplies and adds modulo a
    // power of two repeat after short cycles.
    return static_cast<std::int32_t>(minInclusive +
                                     static_cast<std::int64_t>((state_ >> 33) % span));
  }

 private:
  std::uint64_t state_ = 1;
};

}  // namespace

SceneHarness::SceneHarness(std::filesystem::path artFolder, PreferenceStore* store,
                           RandomSource* random)
    : art_(std::make_unique<ArtCatalog>(std::move(artFolder))) {
  if (random == nullptr) {
    ownRandom_ = std::make_unique<SimpleRandom>();
    random = ownRandom_.get();
  }
  if (store == nullptr) store = &ownStore_;
  // The engine gets plain pointers to the harness's members. engine_ is declared after them and so
  // is destroyed first, while they still exist. A store or random source passed in stays the
  // caller's to keep alive.
  engine_ = std::make_unique<Engine>(EngineServices{&backend_, &log_, store, random, art_.get()});
}

SceneHarness::~SceneHarness() = default;

void SceneHarness::Load(const std::string& scene) {
  // Asked before LoadScene, which may change the name. A first load takes two frames, a
  // replacement three.
  const bool replacing = !engine_->SceneName().empty();
  engine_->LoadScene(scene);
  Step();
  // A load during a frame takes effect at its end; one more frame starts the new scene, and one
  // more starts what its objects made as they started (a board's cells).
  if (replacing) Step();
  Step();
}

void SceneHarness::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) {
    // The poll empties the queue, so queued input reaches the first frame of several, before the
    // clock moves.
    for (const InputEvent& event : backend_.PollEvents(0)) engine_->HandleEvent(event);
    backend_.seconds += dt;
    engine_->Frame(dt);
    engine_->Render();
  }
}

void SceneHarness::StepSeconds(float seconds, float dt) {
  // Adding 0.5 rounds to the nearest frame: 0.02 seconds at 60 frames a second is 1.2 frames, so
  // one is run. At least one frame runs even for 0 seconds; dt must not be zero.
  const int frames = static_cast<int>(seconds / dt + 0.5f);
  Step(frames < 1 ? 1 : frames, dt);
}

SceneObject& SceneHarness::Object(std::string_view name) {
  SceneObject* object = engine_->Find(name);
  if (object == nullptr) throw std::runtime_error("no object named \"" + std::string(name) + "\"");
  return *object;
}

std::string SceneHarness::Text(std::string_view name) {
  const Label* label = Object(name).GetInChildren<Label>();
  if (label == nullptr) throw std::runtime_error("\"" + std::string(name) + "\" has no label");
  return label->text;
}

Vec2 SceneHarness::ScreenPoint(const SceneObject& object) {
  Vec2 local;
  // The collider's centre is in the object's own space, so it goes through the world transform
  // before the screen one.
  if (const auto* collider = object.Get<BoxCollider>()) local = collider->center;
  return engine_->WorldToScreen(object.WorldTransform().Apply(local));
}

void SceneHarness::Tap(std::string_view name, PointerButton button, Modifiers modifiers) {
  SceneObject& object = Object(name);
  const Vec2 point = ScreenPoint(object);
  // Compares addresses, so even a child of the object that catches the pointer there makes the tap
  // fail. The check comes before any press, so a failed tap leaves no button down.
  if (engine_->HitTest(point) != &object) {
    const SceneObject* top = engine_->HitTest(point);
    throw std::runtime_error("cannot tap \"" + std::string(name) + "\": " +
                             (top ? "\"" + top->Name() + "\" is on top"
                                  : std::string("nothing catches the pointer there")));
  }
  engine_->PointerDown(point, button, modifiers);
  Step();
  // Releases at the point worked out before the press, even if the object has moved in the frame
  // between.
  engine_->PointerUp(point, button, modifiers);
  Step();
}

void SceneHarness::KeyPress(Key key, Modifiers modifiers) {
  // Press and release are both delivered before the same single frame, unlike a Tap, which has a
  // frame between them.
  backend_.QueueKeyPress(key, modifiers);
  Step();
}

void SceneHarness::Hold(std::string_view name, float seconds) {
  // Makes no hit test, so unlike Tap it does not notice when something covers the object.
  const Vec2 point = ScreenPoint(Object(name));
  engine_->PointerDown(point);
  StepSeconds(seconds);
  engine_->PointerUp(point);
  Step();
}

void SceneHarness::PressAt(Vec2 world) {
  // The pointer stays down over later steps until ReleaseAt, which lets a test drag from one place
  // to another.
  engine_->PointerDown(engine_->WorldToScreen(world));
  Step();
}

void SceneHarness::ReleaseAt(Vec2 world) {
  engine_->PointerUp(engine_->WorldToScreen(world));
  Step();
}

void SceneHarness::Back() {
  engine_->HandleEvent({InputEvent::Kind::BackDown, {}});
  engine_->HandleEvent({InputEvent::Kind::BackUp, {}});
  Step();
}

void SceneHarness::Pause(bool paused) {
  engine_->HandleEvent({paused ? InputEvent::Kind::FocusLost : InputEvent::Kind::FocusGained, {}});
  Step();
}

}  // namespace sparkhollow::platform
