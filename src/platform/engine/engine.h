#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/art_catalog.h"
#include "platform/engine/backend.h"
#include "platform/engine/input.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/scene.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random_source.h"

namespace sparkhollow::platform {

class AudioSource;
class Label;
struct AudioClip;
struct LabelLayout;

// The services a game runs on, filled by main (or a test) before the engine starts.
struct EngineServices {
  Backend* backend = nullptr;
  Log* log = nullptr;
  PreferenceStore* store = nullptr;  // never null (tools and tests may give an in-memory one)
  RandomSource* random = nullptr;
  const ArtCatalog* art = nullptr;
};

// Runs scenes: loads them by name, steps their objects every frame and at a fixed rate, routes
// the pointer to colliders, plays tweens, draws, and offers the clock, random numbers, sound,
// delayed calls and the system to the game. Everything happens on one thread.
class Engine {
 public:
  using SceneBuilder = std::function<void(Scene& scene)>;

  // The fixed step: 50 a second.
  static constexpr float kFixedStep = 0.02f;
  // The design space: 500 units wide and 890 high at camera size 1, fitted inside the window at
  // any shape.
  static constexpr float kDesignWidth = 500;
  static constexpr float kDesignHeight = 890;
  // The height a window must show in full: a 9:16 screen's (888.9 units), the shape every screen
  // is laid out for. A 9:16 window is fitted by its width, exactly as a phone shows it; the
  // design's last half unit at the top and bottom holds nothing.
  static constexpr float kFittedHeight = kDesignWidth * 16 / 9;

  explicit Engine(EngineServices services);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // ---- Scenes ---------------------------------------------------------------------
  // Names a scene and the function that builds it.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
  // Asks for a scene to be loaded at the end of the current frame (at once when no scene is
  // loaded yet). A name nobody registered is logged and the current scene stays.
  void LoadScene(const std::string& name);
  // The loaded scene; an empty one named "" before the first load.
  Scene& CurrentScene() { return *scene_; }
  const std::string& SceneName() const { return scene_->Name(); }
  // The name of the scene loaded before the current one ("" until a second scene is loaded).
  const std::string& PreviousSceneName() const { return previousScene_; }
  // The first object with the name in the loaded scene, then among the objects kept across
  // loads; null when there is none.
  SceneObject* Find(std::string_view name) const;
  // Keeps an object (of the loaded scene) alive across scene loads.
  void KeepAcrossLoads(SceneObject& object);
  // The root of the objects kept across loads.
  SceneObject& PersistentRoot() { return persistent_->Root(); }

  // ---- Running -------------------------------------------------------------------
  // One frame: start of new components, fixed steps, frame steps, tweens and their finished
  // handlers, delayed calls, then a pending scene load. `elapsed` is the time since the last
  // frame; objects step at most 0.1 s of it.
  void Frame(float elapsed);
  // Draws the loaded scene, the kept objects and the toast.
  void Render();
  // True when the next frame would look different: something moves, input came, a toast shows.
  bool Animating() const;
  // Asks for another frame even if nothing seems to move (a count-up, a timer).
  void RequestFrame() { frameRequested_ = true; }
  // Seconds until the next delayed call is due, or a negative value when none is waiting.
  double SecondsToNextCall() const;
  // Runs the app until it quits: poll, frame, draw, and sleep while nothing moves (until the
  // next delayed call is due, or with none until an event or a Post comes). `maxFrames`
  // > 0 stops after that many frames; `onFirstFrame` runs once the first frame is presented.
  void Run(int maxFrames = 0, const std::function<void()>& onFirstFrame = {});

  // ---- Input (the backend's events, or a test's) ------------------------------------
  void HandleEvent(const InputEvent& event);
  // A press and a release of the pointer. Only the button that went down counts while it is
  // held; a press hides the keyboard focus's ring.
  void PointerDown(Vec2 pixels, PointerButton button = PointerButton::Left,
                   Modifiers modifiers = Modifiers::None);
  void PointerUp(Vec2 pixels, PointerButton button = PointerButton::Left,
                 Modifiers modifiers = Modifiers::None);
  // A key going down: to the components (see Component::OnKey), then to the keyboard focus.
  void KeyDown(const KeyEvent& key);
  // The button and modifiers of the latest press or release (the one being delivered, inside
  // OnPress, OnRelease and OnTap).
  const PointerInfo& Pointer() const { return pointer_; }
  // The focus that keys move through the buttons of every screen.
  KeyboardFocus& Focus() { return focus_; }
  const KeyboardFocus& Focus() const { return focus_; }
  // True when the back key (Escape, Backspace, the Android back key) came up this frame.
  bool BackReleased() const { return backReleased_; }
  // The part of the window the game shows: the design space's width fitted inside the window and
  // centred, all of the window's height (a tall screen's layout uses the extra height). The bars
  // beside it, on a window wider than the design space, keep the background colour and take no
  // pointer.
  PixelRect View() const;
  // How much larger than their font size the labels with a box start before they shrink to fit
  // it (the player's text size: 1 draws them as built).
  void SetTextScale(float scale) { textScale_ = scale; }
  float TextScale() const { return textScale_; }
  // The colour the window is cleared to, which the bars beside the design space keep (the
  // screens' look sets it; the night navy until then).
  static constexpr Color kDefaultClearColor{0.055f, 0.09f, 0.19f, 1};
  void SetClearColor(Color color) { clearColor_ = color; }
  Color ClearColor() const { return clearColor_; }
  // The rule every text is drawn by, whenever and however its colour was set (labels, their
  // markup spans, the toast): the high-contrast look's, or off.
  void SetTextContrast(const TextContrast& rule) { textContrast_ = rule; }
  const TextContrast& GetTextContrast() const { return textContrast_; }
  // The "ui" picture behind the toast ("toast" until the look chooses another).
  void SetToastPicture(std::string sprite) { toastPicture_ = std::move(sprite); }
  // The world point under a window pixel.
  Vec2 ScreenToWorld(Vec2 pixels) const;
  // The window pixel of a world point.
  Vec2 WorldToScreen(Vec2 world) const;
  // A label's text as a frame draws it at its object's place and scale: its lines, drawn size
  // and extent in pixels.
  LabelLayout LayOutLabel(const Label& label) const;
  // The top-most active collider's object under a window pixel, or null (also in the bars).
  SceneObject* HitTest(Vec2 pixels) const;
  // Sends pause (true) or resume (false) to every component.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // ---- Services ------------------------------------------------------------------
  Backend& GetBackend() const { return *services_.backend; }
  Log& GetLog() const { return *services_.log; }
  PreferenceStore& Store() const { return *services_.store; }
  // The services the engine was made with.
  const EngineServices& Services() const { return services_; }
  RandomSource& Random() const { return *services_.random; }
  const ArtCatalog& Art() const { return *services_.art; }
  // Seconds the game has run, counted in frame time.
  double Time() const { return time_; }
  // The frame time of the frame being stepped.
  float FrameTime() const { return frameTime_; }
  // The wall clock.
  std::chrono::system_clock::time_point Now() const { return services_.backend->Now(); }
  // The wall clock as the device's local date and time.
  std::tm LocalTime() const;
  // The same as a point of local time, and its day.
  std::chrono::local_seconds LocalNow() const;
  std::chrono::local_days LocalToday() const {
    return std::chrono::floor<std::chrono::days>(LocalNow());
  }
  // The screen's size in physical pixels and its density.
  Vec2 ScreenSize() const { return services_.backend->ScreenSize(); }
  float Dpi() const { return services_.backend->Dpi(); }
  std::string SystemLanguage() const;
  // Overrides the system language (the --lang option).
  void SetLanguage(std::string language) { languageOverride_ = std::move(language); }
  // Calls `call` after `seconds` of game time; with an owner, not if the owner is gone by then.
  void Invoke(float seconds, std::function<void()> call, const SceneObject* owner = nullptr);
  // Runs `call` on the main thread in the next frame, after the delayed calls (inside the
  // frame's store transaction). Safe to call from any thread; it wakes a loop that sleeps for
  // want of anything to do. Calls still waiting when the engine goes are dropped unrun.
  void Post(std::function<void()> call);
  // Asks the app to end after this frame.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  void OpenUrl(const std::string& url) { services_.backend->OpenUrl(url); }
  // Shows a short (about 2 s) or long (about 3.5 s) message at the top of the screen.
  void ShowToast(std::string text, bool longToast = false);
  const std::string& ToastText() const { return toastText_; }
  // Where the toast shows, in window pixels: high in the view, above every screen's buttons.
  // Empty while no toast shows.
  PixelRect ToastRect() const;

  // ---- Sound (used by AudioSource) --------------------------------------------------
  int AllocateChannel() { return nextChannel_++; }
  int ClipHandle(const AudioClip& clip);

  // Called by the scenes' objects whenever an object or a component comes, goes, moves, is shown
  // or hidden, or is destroyed: the lists of what a frame steps are made again.
  void HierarchyChanged() { ++hierarchyVersion_; }
  // Called by an object asked to be destroyed: the end of the frame removes it.
  void DestroyRequested() { destroyPending_ = true; }

 private:
  friend class KeyboardFocus;
  struct DelayedCall {
    double due;
    std::function<void()> call;
    const SceneObject* owner;
    long long serial;
  };
  // The components of the active part of a hierarchy in hierarchy order, as a walk finds them;
  // the walk is made again only after the hierarchy changed. Steps hold on to the list they got,
  // so components may add objects, clone templates or load scenes while they run.
  struct ActiveList;
  ActiveList& ActiveComponents(SceneObject& root);
  void StartNewComponents();
  void StepObjects(SceneObject& object, float dt, bool fixed);
  void StepTweens(SceneObject& object, float dt, std::vector<std::function<void()>>& finished);
  void RunDelayedCalls();
  void RunPostedCalls();
  bool HasPostedCalls() const;
  void FinishLoad();
  void SweepDestroyed(SceneObject& object);
  template <typename Action>
  void InTransaction(Action&& action);
  void Dispatch(SceneObject& object, void (Component::*event)());
  // The window's size and the scale of the frame being drawn.
  struct DrawSpace {
    Vec2 screen;
    float pixelsPerUnit;
  };
  void DrawObject(const SceneObject& object, const Transform2D& parentWorld,
                  const DrawSpace& space);
  float CameraSize() const;
  float PixelsPerUnit() const;
  void Deliver(SceneObject* target, void (Component::*event)());
  // The keyboard focus pressing a button: press, release and tap at once, as a left tap.
  void PressByKey(SceneObject& button, Modifiers modifiers);

  EngineServices services_;
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingScene_;
  std::string previousScene_;
  bool loadPending_ = false;
  bool backReleased_ = false;
  bool backReleasedNextFrame_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool frameRequested_ = false;
  bool inputThisFrame_ = false;
  bool anyTweenRunning_ = false;
  bool pointerHeld_ = false;
  SceneObject* pressed_ = nullptr;
  PointerButton heldButton_ = PointerButton::Left;
  PointerInfo pointer_;
  KeyboardFocus focus_{*this};
  double time_ = 0;
  float frameTime_ = 0;
  // The player's text size for the labels with a box.
  float textScale_ = 1;
  Color clearColor_ = kDefaultClearColor;
  TextContrast textContrast_;
  std::string toastPicture_ = "toast";
  float fixedAccumulator_ = 0;
  std::vector<DelayedCall> calls_;
  long long callSerial_ = 0;
  // Work handed over by other threads, run by the next frame.
  mutable std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::string languageOverride_;
  std::string toastText_;
  double toastUntil_ = 0;
  int nextChannel_ = 0;
  std::map<const AudioClip*, int> clipHandles_;
  struct ActiveList {
    const SceneObject* root = nullptr;
    unsigned long long version = 0;
    std::shared_ptr<const std::vector<Component*>> all;
    // Of those, the tweens, and the ones that had not started when last looked at.
    std::shared_ptr<const std::vector<Component*>> tweens;
    std::shared_ptr<const std::vector<Component*>> unstarted;
  };
  unsigned long long hierarchyVersion_ = 0;
  bool destroyPending_ = false;
  ActiveList activeKept_;
  ActiveList activeScene_;
};

}  // namespace sparkhollow::platform
