#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/engine/audio_source.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"

namespace sparkhollow::platform {
namespace {

// The toast, in design units: its text size, the card's margins round the text, and how far its
// middle stands below the top of the window. Every screen keeps that strip above its first
// buttons free (the top bar's figures only), while the bottom holds the back buttons, the
// game's tools and the banner.
constexpr float kToastTextSize = 22;
constexpr Vec2 kToastMargins{48, 12};
constexpr float kToastBelowTop = 22;

// Every component of the active part of a hierarchy, in hierarchy order. Steps work on such a
// snapshot, so components may add objects, clone templates or load scenes while they run.
void CollectActive(SceneObject& object, std::vector<Component*>& out) {
  if (!object.ActiveSelf() || object.PendingDestroy()) return;
  for (const auto& component : object.Components()) out.push_back(component.get());
  for (const auto& child : object.Children()) CollectActive(*child, out);
}

void CollectColliders(const SceneObject& object, std::vector<const BoxCollider*>& out) {
  if (!object.ActiveSelf() || object.PendingDestroy()) return;
  for (const auto& component : object.Components()) {
    if (component->GetKind() == Component::Kind::Collider && component->enabled)
      out.push_back(static_cast<const BoxCollider*>(component.get()));
  }
  for (const auto& child : object.Children()) CollectColliders(*child, out);
}

bool Contains(const SceneObject& root, const SceneObject* object) {
  for (const SceneObject* up = object; up != nullptr; up = up->Parent()) {
    if (up == &root) return true;
  }
  return false;
}

}  // namespace

Engine::Engine(EngineServices services)
    : services_(services),
      scene_(std::make_unique<Scene>(*this, "")),
      persistent_(std::make_unique<Scene>(*this, "(kept across loads)")) {
  if (services_.store == nullptr) {
    throw std::invalid_argument("the engine needs a store (an in-memory one keeps nothing)");
  }
}

Engine::~Engine() {
  // Components may reach the engine while they are destroyed: scenes go first.
  scene_.reset();
  persistent_.reset();
}

// ---- Scenes -------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    GetLog().Error("Cannot load the scene \"" + name + "\": no such scene; staying in \"" +
                   SceneName() + "\"");
    return;
  }
  pendingScene_ = name;
  loadPending_ = true;
  if (SceneName().empty()) FinishLoad();
}

SceneObject* Engine::Find(std::string_view name) const {
  if (SceneObject* found = scene_->Find(name)) return found;
  return persistent_->Find(name);
}

void Engine::KeepAcrossLoads(SceneObject& object) {
  if (&object.GetScene() == persistent_.get()) return;
  object.SetParent(persistent_->Root());
}

void Engine::FinishLoad() {
  loadPending_ = false;
  pressed_ = nullptr;
  // The ring stays for a keyboard player; it starts on the new screen's first button.
  focus_.Forget(nullptr);
  pointerHeld_ = false;
  Scene* old = scene_.get();
  std::erase_if(calls_, [old](const DelayedCall& call) {
    return call.owner != nullptr && &call.owner->GetScene() == old;
  });
  previousScene_ = scene_->Name();
  scene_.reset();
  scene_ = std::make_unique<Scene>(*this, pendingScene_);
  GetLog().Debug("Scene \"" + pendingScene_ + "\" loaded");
  builders_.at(pendingScene_)(*scene_);
  frameRequested_ = true;
}

// ---- Running ------------------------------------------------------------------------

template <typename Action>
void Engine::InTransaction(Action&& action) {
  try {
    PreferenceTransaction transaction = services_.store->Transaction();
    action();
  } catch (const std::exception& error) {
    // What the handler stored is rolled back with its transaction; the game goes on.
    GetLog().Error(std::string("exception: ") + error.what());
  }
}

namespace {

// The members of a list that pass a test, in the list's order.
template <typename Test>
std::shared_ptr<const std::vector<Component*>> Subset(const std::vector<Component*>& all,
                                                      Test test) {
  auto subset = std::make_shared<std::vector<Component*>>();
  for (Component* component : all) {
    if (test(*component)) subset->push_back(component);
  }
  return subset;
}

}  // namespace

Engine::ActiveList& Engine::ActiveComponents(SceneObject& root) {
  ActiveList& list = &root == &persistent_->Root() ? activeKept_ : activeScene_;
  if (list.root != &root || list.version != hierarchyVersion_ || !list.all) {
    auto all = std::make_shared<std::vector<Component*>>();
    CollectActive(root, *all);
    list.root = &root;
    list.version = hierarchyVersion_;
    list.tweens =
        Subset(*all, [](const Component& c) { return c.GetKind() == Component::Kind::Tween; });
    list.unstarted = Subset(*all, [](const Component& c) { return !c.started_; });
    list.all = std::move(all);
  }
  return list;
}

void Engine::StartNewComponents() {
  // Only components that have not started yet need a look; a component never stops being
  // started, so the ones that start leave the list while the hierarchy stays as it is.
  const auto kept = ActiveComponents(persistent_->Root()).unstarted;
  const auto loaded = ActiveComponents(scene_->Root()).unstarted;
  const unsigned long long version = hierarchyVersion_;
  for (const auto* components : {kept.get(), loaded.get()}) {
    for (Component* component : *components) {
      if (!component->started_ && component->enabled) {
        component->started_ = true;
        component->Start();
      }
    }
  }
  if (hierarchyVersion_ != version) return;
  for (ActiveList* list : {&activeKept_, &activeScene_}) {
    if (list->version == version && list->unstarted && !list->unstarted->empty())
      list->unstarted = Subset(*list->unstarted, [](const Component& c) { return !c.started_; });
  }
}

void Engine::StepObjects(SceneObject& root, float dt, bool fixed) {
  const auto components = ActiveComponents(root).all;
  for (Component* component : *components) {
    if (!component->enabled || !component->started_) continue;
    if (fixed) {
      component->FixedUpdate(dt);
    } else {
      component->Update(dt);
    }
  }
}

void Engine::StepTweens(SceneObject& root, float dt, std::vector<std::function<void()>>& finished) {
  const auto tweens = ActiveComponents(root).tweens;
  for (Component* component : *tweens) {
    auto* tween = static_cast<Tween*>(component);
    if (!tween->enabled || !tween->Running()) continue;
    anyTweenRunning_ = true;
    if (tween->Advance(dt))
      finished.insert(finished.end(), tween->onFinished.begin(), tween->onFinished.end());
  }
}

void Engine::RunDelayedCalls() {
  std::vector<DelayedCall> due;
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (it->due <= time_) {
      due.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.due != b.due ? a.due < b.due : a.serial < b.serial;
  });
  for (const DelayedCall& call : due) call.call();
}

void Engine::Post(std::function<void()> call) {
  {
    const std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(call));
  }
  if (services_.backend != nullptr) services_.backend->Wake();
}

bool Engine::HasPostedCalls() const {
  const std::lock_guard lock(postedMutex_);
  return !posted_.empty();
}

void Engine::RunPostedCalls() {
  std::vector<std::function<void()>> due;
  {
    const std::lock_guard lock(postedMutex_);
    due.swap(posted_);
  }
  // What a finished request changes is drawn in this frame.
  if (!due.empty()) frameRequested_ = true;
  for (const auto& call : due) call();
}

void Engine::SweepDestroyed(SceneObject& object) {
  auto& children = const_cast<std::vector<std::unique_ptr<SceneObject>>&>(object.Children());
  for (auto it = children.begin(); it != children.end();) {
    SceneObject& child = **it;
    if (child.PendingDestroy()) {
      if (pressed_ != nullptr && Contains(child, pressed_)) pressed_ = nullptr;
      focus_.Forget(&child);
      std::erase_if(calls_, [&child](const DelayedCall& call) {
        return call.owner != nullptr && Contains(child, call.owner);
      });
      child.DestroyComponents();
      it = children.erase(it);
      HierarchyChanged();
    } else {
      SweepDestroyed(child);
      ++it;
    }
  }
}

void Engine::Frame(float elapsed) {
  // Delayed calls keep to the clock even after the game slept; objects and tweens step at most a
  // tenth of a second at once, so nothing jumps after a stall.
  time_ += std::max(0.0f, elapsed);
  const float dt = std::clamp(elapsed, 0.0f, 0.1f);
  frameTime_ = dt;
  anyTweenRunning_ = false;
  InTransaction([&] {
    StartNewComponents();
    fixedAccumulator_ += dt;
    for (int steps = 0; fixedAccumulator_ >= kFixedStep && steps < 10; ++steps) {
      fixedAccumulator_ -= kFixedStep;
      StepObjects(persistent_->Root(), kFixedStep, true);
      StepObjects(scene_->Root(), kFixedStep, true);
    }
    fixedAccumulator_ = std::min(fixedAccumulator_, kFixedStep);
    StepObjects(persistent_->Root(), dt, false);
    StepObjects(scene_->Root(), dt, false);
    std::vector<std::function<void()>> finished;
    StepTweens(persistent_->Root(), dt, finished);
    StepTweens(scene_->Root(), dt, finished);
    for (const auto& handler : finished) handler();
    RunDelayedCalls();
    RunPostedCalls();
  });
  // Most frames destroy nothing: the hierarchy is walked for the dead only after a Destroy.
  if (std::exchange(destroyPending_, false)) {
    SweepDestroyed(persistent_->Root());
    SweepDestroyed(scene_->Root());
  }
  backReleased_ = false;
  if (loadPending_) FinishLoad();
}

bool Engine::Animating() const {
  return inputThisFrame_ || anyTweenRunning_ || loadPending_ || frameRequested_ || pointerHeld_ ||
         (!toastText_.empty() && time_ < toastUntil_) || HasPostedCalls();
}

double Engine::SecondsToNextCall() const {
  if (calls_.empty()) return -1;
  double next = calls_.front().due;
  for (const DelayedCall& call : calls_) next = std::min(next, call.due);
  return std::max(0.0, next - time_);
}

void Engine::Run(int maxFrames, const std::function<void()>& onFirstFrame) {
  double last = GetBackend().Seconds();
  int frames = 0;
  bool draw = true;
  while (!quitRequested_) {
    // With nothing to move the loop sleeps until the next delayed call is due, or, with none
    // waiting, until an event comes: input, the window, or Post's wake-up.
    double wait = 0;
    if (!Animating() && !draw) {
      const double next = SecondsToNextCall();
      wait = next >= 0 ? next : Backend::kWaitForever;
    }
    const std::vector<InputEvent> events = GetBackend().PollEvents(wait);
    for (const InputEvent& event : events) HandleEvent(event);
    const double now = GetBackend().Seconds();
    const auto dt = static_cast<float>(now - last);
    last = now;
    const bool wasAnimating = Animating() || !events.empty();
    // What this frame asks for (a scene it loaded must start, a count-up goes on) keeps the
    // loop from sleeping before the next one.
    frameRequested_ = false;
    Frame(dt);
    if (draw || wasAnimating || Animating()) Render();
    if (frames++ == 0 && onFirstFrame) onFirstFrame();
    draw = false;
    inputThisFrame_ = false;
    if (maxFrames > 0 && frames >= maxFrames) break;
  }
}

// ---- Input --------------------------------------------------------------------------

void Engine::HandleEvent(const InputEvent& event) {
  inputThisFrame_ = true;
  switch (event.kind) {
    case InputEvent::Kind::PointerDown:
      PointerDown(event.position, event.button, event.modifiers);
      break;
    case InputEvent::Kind::PointerUp:
      PointerUp(event.position, event.button, event.modifiers);
      break;
    case InputEvent::Kind::KeyDown:
      KeyDown({event.key, event.modifiers, event.repeat});
      break;
    case InputEvent::Kind::BackUp:
      backReleased_ = true;
      break;
    case InputEvent::Kind::FocusLost:
      SetPaused(true);
      break;
    case InputEvent::Kind::FocusGained:
      SetPaused(false);
      break;
    case InputEvent::Kind::Quit:
      quitRequested_ = true;
      break;
    case InputEvent::Kind::PointerMove:
    case InputEvent::Kind::BackDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::Resized:
    case InputEvent::Kind::Redraw:
      break;
  }
}

float Engine::CameraSize() const {
  const Camera* camera = scene_->MainCamera();
  return camera != nullptr && camera->orthographicSize > 0 ? camera->orthographicSize : 1.0f;
}

float Engine::PixelsPerUnit() const {
  // The whole design space fits: a wide window fits its height, a narrow one its width.
  const Vec2 screen = ScreenSize();
  return std::min(screen.x / kDesignWidth, screen.y / kFittedHeight) / CameraSize();
}

PixelRect Engine::View() const {
  const Vec2 screen = ScreenSize();
  const float width = std::min(screen.x, kDesignWidth * CameraSize() * PixelsPerUnit());
  return {{(screen.x - width) / 2, 0}, {width, screen.y}};
}

Vec2 Engine::ScreenToWorld(Vec2 pixels) const {
  const Vec2 screen = ScreenSize();
  const float ppu = PixelsPerUnit();
  return {(pixels.x - screen.x / 2) / ppu, (screen.y / 2 - pixels.y) / ppu};
}

Vec2 Engine::WorldToScreen(Vec2 world) const {
  const Vec2 screen = ScreenSize();
  const float ppu = PixelsPerUnit();
  return {screen.x / 2 + world.x * ppu, screen.y / 2 - world.y * ppu};
}

SceneObject* Engine::HitTest(Vec2 pixels) const {
  // What is not drawn cannot be touched: a dimming layer reaches past the design space's sides.
  if (!View().Contains(pixels)) return nullptr;
  std::vector<const BoxCollider*> colliders;
  CollectColliders(scene_->Root(), colliders);
  CollectColliders(persistent_->Root(), colliders);
  const Vec2 world = ScreenToWorld(pixels);
  for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
    if ((*it)->Contains(world)) return &(*it)->Object();
  }
  return nullptr;
}

void Engine::Deliver(SceneObject* target, void (Component::*event)()) {
  if (target == nullptr) return;
  std::vector<Component*> components;
  for (const auto& component : target->Components()) components.push_back(component.get());
  for (Component* component : components) {
    if (component->enabled && component->TakesButton(pointer_.button)) (component->*event)();
  }
}

// Input can come between a scene's load and its first frame: the new scene's components start
// before the pointer is routed, so no tap reaches a controller that has not set itself up (and
// the hit test sees what their Start showed or hid).
void Engine::PointerDown(Vec2 pixels, PointerButton button, Modifiers modifiers) {
  inputThisFrame_ = true;
  // One pointer: a second button pressed while one is held is not a press of its own.
  if (pointerHeld_ && button != heldButton_) return;
  pointerHeld_ = true;
  heldButton_ = button;
  pointer_ = {button, modifiers, false};
  // Whoever uses the mouse sees no keyboard ring; the next key brings it back.
  focus_.Hide();
  InTransaction([&] {
    StartNewComponents();
    pressed_ = HitTest(pixels);
    Deliver(pressed_, &Component::OnPress);
  });
}

void Engine::PointerUp(Vec2 pixels, PointerButton button, Modifiers modifiers) {
  inputThisFrame_ = true;
  if (pointerHeld_ && button != heldButton_) return;
  pointerHeld_ = false;
  pointer_ = {button, modifiers, false};
  InTransaction([&] {
    StartNewComponents();
    SceneObject* pressed = std::exchange(pressed_, nullptr);
    if (pressed == nullptr) return;
    const bool tapped = HitTest(pixels) == pressed;
    Deliver(pressed, &Component::OnRelease);
    // A release handler may have destroyed or moved the object; only tap what is still there.
    if (tapped && !pressed->PendingDestroy()) Deliver(pressed, &Component::OnTap);
  });
}

void Engine::KeyDown(const KeyEvent& key) {
  inputThisFrame_ = true;
  InTransaction([&] {
    StartNewComponents();
    std::vector<Component*> components;
    CollectActive(scene_->Root(), components);
    CollectActive(persistent_->Root(), components);
    // The top-most first, as the pointer goes to the top-most collider.
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
      Component* component = *it;
      if (component->enabled && component->started_ && component->OnKey(key)) return;
    }
    focus_.HandleKey(key);
  });
}

void Engine::PressByKey(SceneObject& button, Modifiers modifiers) {
  pointer_ = {PointerButton::Left, modifiers, true};
  Deliver(&button, &Component::OnPress);
  if (button.PendingDestroy()) return;
  Deliver(&button, &Component::OnRelease);
  if (!button.PendingDestroy()) Deliver(&button, &Component::OnTap);
}

void Engine::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  std::vector<Component*> components;
  CollectActive(persistent_->Root(), components);
  CollectActive(scene_->Root(), components);
  InTransaction([&] {
    for (Component* component : components) component->OnPause(paused);
  });
}

// ---- Services -----------------------------------------------------------------------

std::tm Engine::LocalTime() const {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(Now());
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

std::chrono::local_seconds Engine::LocalNow() const {
  namespace chrono = std::chrono;
  const std::tm now = LocalTime();
  const chrono::local_days day{chrono::year{now.tm_year + 1900} /
                               chrono::month{static_cast<unsigned>(now.tm_mon + 1)} /
                               chrono::day{static_cast<unsigned>(now.tm_mday)}};
  return day + chrono::hours{now.tm_hour} + chrono::minutes{now.tm_min} +
         chrono::seconds{now.tm_sec};
}

std::string Engine::SystemLanguage() const {
  return languageOverride_.empty() ? GetBackend().SystemLanguage() : languageOverride_;
}

void Engine::Invoke(float seconds, std::function<void()> call, const SceneObject* owner) {
  calls_.push_back({time_ + seconds, std::move(call), owner, callSerial_++});
}

void Engine::ShowToast(std::string text, bool longToast) {
  toastText_ = std::move(text);
  toastUntil_ = time_ + (longToast ? 3.5 : 2.0);
  frameRequested_ = true;
}

PixelRect Engine::ToastRect() const {
  if (toastText_.empty() || time_ >= toastUntil_) return {};
  const Vec2 screen = ScreenSize();
  const float ppu = PixelsPerUnit();
  const Vec2 measured = GetBackend().MeasureText(toastText_, kToastTextSize * ppu);
  const Vec2 size = measured + kToastMargins * ppu;
  const Vec2 center{screen.x / 2, kToastBelowTop * ppu};
  return {center - size * 0.5f, size};
}

int Engine::ClipHandle(const AudioClip& clip) {
  if (const auto it = clipHandles_.find(&clip); it != clipHandles_.end()) return it->second;
  const int handle = GetBackend().LoadClip(clip.wav);
  clipHandles_[&clip] = handle;
  return handle;
}

// ---- Drawing ------------------------------------------------------------------------

void Engine::Render() {
  Backend& backend = GetBackend();
  backend.BeginFrame(clearColor_, View());
  const Transform2D identity;
  // The camera and the window stay as they are while a frame is drawn: measured once.
  const DrawSpace space{ScreenSize(), PixelsPerUnit()};
  DrawObject(scene_->Root(), identity, space);
  DrawObject(persistent_->Root(), identity, space);
  focus_.Draw(backend);
  if (const PixelRect toast = ToastRect(); toast.size.x > 0) {
    const float pixelSize = kToastTextSize * PixelsPerUnit();
    const Vec2 measured = backend.MeasureText(toastText_, pixelSize);
    const Vec2 center = toast.topLeft + toast.size * 0.5f;
    backend.DrawImage(
        {"ui", toastPicture_, center, toast.size, 0, false, false, Color{1, 1, 1, 0.92f}});
    backend.DrawText({toastText_,
                      {center.x - measured.x / 2, center.y - measured.y / 2},
                      pixelSize,
                      textContrast_.Apply(Color{1, 1, 1, 1})});
  }
  backend.EndFrame();
}

LabelLayout Engine::LayOutLabel(const Label& label) const {
  return label.LayOut(label.Object().WorldTransform().ScaleFactors() * PixelsPerUnit(),
                      GetBackend(), textScale_);
}

void Engine::DrawObject(const SceneObject& object, const Transform2D& parentWorld,
                        const DrawSpace& space) {
  if (!object.ActiveSelf() || object.PendingDestroy()) return;
  const Transform2D world = parentWorld * object.LocalTransform();
  const float ppu = space.pixelsPerUnit;
  const Vec2 screen = space.screen;
  const auto toPixels = [&](Vec2 p) {
    return Vec2{screen.x / 2 + p.x * ppu, screen.y / 2 - p.y * ppu};
  };
  for (const auto& component : object.Components()) {
    if (!component->enabled) continue;
    if (const auto* sprite = SceneObject::As<const Sprite>(component.get())) {
      if (sprite->color.a <= 0.001f || sprite->spriteName.empty()) continue;
      const Vec2 scale = world.ScaleFactors();
      const float determinant = world.a * world.d - world.b * world.c;
      if (std::abs(determinant) < 1e-9f) continue;
      ImageDraw draw;
      draw.atlas = sprite->atlas;
      draw.sprite = sprite->spriteName;
      draw.center = toPixels(world.Apply({0, 0}));
      draw.size = {sprite->size.x * scale.x * ppu, sprite->size.y * scale.y * ppu};
      draw.rotationDegrees = std::atan2(-world.c, world.d) * 57.29578f;
      draw.flipX = determinant < 0;
      draw.color = sprite->color;
      GetBackend().DrawImage(draw);
    } else if (const auto* label = SceneObject::As<const Label>(component.get())) {
      if (label->color.a <= 0.001f || label->text.empty()) continue;
      const float scale = world.ScaleFactors().y;
      const float pixelSize = label->fontSize * scale * ppu;
      if (pixelSize < 1) continue;
      const LabelLayout& layout =
          label->LaidOut(world.ScaleFactors() * ppu, GetBackend(), textScale_);
      const float lineHeight = layout.lineHeight;
      const float drawnSize = layout.pixelSize;
      const Vec2 center = toPixels(world.Apply({0, 0}));
      float top = center.y - lineHeight * static_cast<float>(layout.lines.size()) / 2 +
                  (lineHeight - drawnSize * 1.17f) / 2;
      for (const auto& line : layout.lines) {
        float width = 0;
        for (const LabelLayout::Run& piece : line) width += piece.width;
        float x = label->align == TextAlign::Left    ? center.x
                  : label->align == TextAlign::Right ? center.x - width
                                                     : center.x - width / 2;
        for (const LabelLayout::Run& piece : line) {
          Color colour = textContrast_.Apply(piece.span.color);
          colour.a = label->color.a;
          GetBackend().DrawText({piece.span.text, {x, top}, drawnSize, colour});
          x += piece.width;
        }
        top += lineHeight;
      }
    }
  }
  for (const auto& child : object.Children()) DrawObject(*child, world, space);
}

}  // namespace sparkhollow::platform
