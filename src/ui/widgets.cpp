/*
 * Assembles the screens' shared pieces of UI as scene objects and changes them later. The builders
 * stack on one another: a text button is an icon button with words, and a growing panel starts at
 * zero scale with a tween that PlayPanel runs and HidePanel resets. The later lookups go by object
 * name and skip a missing object, so a name changed in a builder must change there too.
 */
#include "ui/widgets.h"

#include <utility>

#include "platform/effect_player.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/tween.h"

namespace sparkhollow::ui {

using platform::BoxCollider;
using platform::Camera;
using platform::Color;
using platform::Dismissable;
using platform::Easing;
using platform::EffectPlayer;
using platform::Engine;
using platform::EventTrigger;
using platform::Label;
using platform::ScaleTween;
using platform::Scene;
using platform::SceneObject;
using platform::Sprite;
using platform::TextAlign;
using platform::Vec2;
using platform::Vec3;

SceneObject& LabelObject(SceneObject& parent, const std::string& name, Vec3 position, float size,
                         Vec2 box) {
  SceneObject& object = parent.CreateChild(name);
  object.localPosition = position;
  object.Add<Label>("", size).maxSize = box;
  return object;
}

SceneObject& WrappedLabel(SceneObject& parent, const std::string& name, Vec3 position, float size,
                          float width, float height) {
  SceneObject& object = LabelObject(parent, name, position, size, {width, height});
  object.Get<Label>()->wrapWidth = width;
  return object;
}

SceneObject& IconButton(SceneObject& parent, const std::string& name, const std::string& sprite,
                        Vec3 position, std::function<void()> handler, float scale) {
  SceneObject& button = parent.CreateChild(name);
  button.localPosition = position;
  auto& face = button.Add<Sprite>("ui", sprite);
  // The order matters: the face takes its picture's size, then the scale is applied, and the
  // collider is made last, so the tap area matches what is drawn. Only the sprite's size is
  // scaled, not the object, so children added later keep their own units.
  face.MakePixelPerfect();
  face.size = face.size * scale;
  button.Add<BoxCollider>(face.size);
  button.Add<EventTrigger>().onTap.push_back(std::move(handler));
  return button;
}

SceneObject& TextButton(SceneObject& parent, const std::string& name, const std::string& sprite,
                        Vec3 position, std::function<void()> handler, Label** label) {
  SceneObject& button = IconButton(parent, name, sprite, position, std::move(handler), 0.75f);
  // The words keep clear of the face's rounded ends and its rim.
  const Vec2 face = button.Get<Sprite>()->size;
  // The box leaves 12 units free on each side and 6 above and below: a 200 by 60 face gives the
  // words 176 by 48. The text starts empty, for the caller to fill in.
  Label* words =
      LabelObject(button, "Label", {0, 0, 0}, 22, {face.x - 24, face.y - 12}).Get<Label>();
  // Dark words on the bright button, light words on the dark one.
  if (sprite == "btn_wide") words->color = Color::FromHex("1E2B4D");
  if (label != nullptr) *label = words;
  return button;
}

SceneObject& GrowingPanel(Scene& scene, const std::string& name, const std::string& sprite,
                          Vec2 size, std::vector<Sprite*>& tinted) {
  SceneObject& panel = scene.Create(name);
  // Starts closed, at the tween's own beginning; nothing here plays the tween, so the panel stays
  // closed until something runs it forward. `tinted` keeps a plain pointer to the panel's sprite,
  // which must not be used once the panel is gone.
  panel.localScale = {0, 0, 0};
  auto& face = panel.Add<Sprite>("ui", sprite);
  face.size = size;
  tinted.push_back(&face);
  panel.Add<BoxCollider>(size);
  auto& tween = panel.Add<ScaleTween>();
  tween.from = {0, 0, 0};
  tween.to = {1, 1, 1};
  tween.duration = 0.25f;
  tween.easing = Easing::EaseOutBack;
  return panel;
}

namespace {

// Where each theme's decoration stands on a 9:16 screen, and on a tall one.
constexpr float kThemeY[2] = {-150, 83};
constexpr float kTallThemeY[2] = {-283, -50};
// Where the skyline's centre stands on a 9:16 screen.
constexpr float kSkylineY = -300;

}  // namespace

SceneObject& ThemeDecor(SceneObject& parent, int theme) {
  const std::string name = "theme" + std::to_string(theme);
  const float y = kThemeY[theme == 2 ? 1 : 0];
  SceneObject& decor = parent.CreateChild("Theme" + std::to_string(theme));
  decor.localPosition = {0, y, 0};
  SceneObject& sky = decor.CreateChild("Sky");
  // Undoes the decoration's own offset, so the sky stays centred on the parent for either theme.
  sky.localPosition = {0, -y, 0};
  sky.Add<Sprite>("decor", name + "_bg").MakePixelPerfect();
  SceneObject& skyline = decor.CreateChild("Skyline");
  // Also measured from the decoration: theme 1 gives -300 + 150 = -150 and theme 2 gives -300 - 83
  // = -383, so both end up at -300 in the parent.
  skyline.localPosition = {0, kSkylineY - y, 0};
  skyline.Add<Sprite>("decor", name + "_decor").MakePixelPerfect();
  return decor;
}

SceneObject& MainPanel(Scene& scene, SceneObject*& theme1, SceneObject*& theme2) {
  SceneObject& main = scene.Create("MainPanel");
  theme1 = &ThemeDecor(main, 1);
  theme2 = &ThemeDecor(main, 2);
  theme2->Hide();
  return main;
}

SceneObject& LoadingCover(Scene& scene) {
  SceneObject& loading = scene.Create("LoadingPanel");
  loading.Add<Sprite>("ui", "fog").size = {700, 1400};
  loading.Add<BoxCollider>(Vec2{700, 1400});
  LabelObject(loading, "LoadingLabel", {0, 0, 0}, 30, {460, 60});
  loading.Hide();
  return loading;
}

SceneObject& EarnCoinsPanel(Scene& scene, std::function<void()> onWatch,
                            std::function<void()> onClose, std::vector<Sprite*>& tinted,
                            const std::string& noVideoText) {
  SceneObject& earn = GrowingPanel(scene, "WatchAdsPanel", "panel", {400, 260}, tinted);
  earn.CreateChild("Coin").Add<Sprite>("ui", "coin").size = {56, 56};
  earn.Find("Coin")->localPosition = {-40, 45, 0};
  LabelObject(earn, "EarnLabel", {20, 45, 0}, 36).Get<Label>()->text = "+5";
  IconButton(earn, "WatchBtn", "btn_play", {0, -60, 0}, std::move(onWatch), 0.55f);
  // The note has the watch button's own position and starts inactive; showing both would draw one
  // over the other.
  SceneObject& noVideo = LabelObject(earn, "NoVideoLabel", {0, -60, 0}, 26, {340, 80});
  Label& note = *noVideo.Get<Label>();
  note.text = noVideoText;
  note.wrapWidth = 340;
  noVideo.SetActive(false);
  // Copied here, since the close button below takes the original by move; the back key and the
  // button then run the same action.
  earn.Add<Dismissable>(onClose);
  IconButton(earn, "CloseEarnBtn", "btn_close", {170, 105, 0}, std::move(onClose), 0.6f);
  return earn;
}

void CoinsAndScore(SceneObject& top, const std::string& scoreName) {
  SceneObject& coin = top.CreateChild("Coin");
  coin.Add<Sprite>("ui", "coin").size = {28, 28};
  coin.localPosition = {150, 390, 0};
  // Both figures run from beside their icons to the screen's edge.
  Label& money = *LabelObject(top, "MoneyLabel", {172, 390, 0}, 26, {74, 32}).Get<Label>();
  money.align = TextAlign::Left;
  money.color = Color::FromHex("FFD34D");
  SceneObject& star = top.CreateChild("Star");
  star.Add<Sprite>("ui", "star").size = {24, 24};
  star.localPosition = {150, 355, 0};
  LabelObject(top, scoreName, {172, 355, 0}, 22, {74, 28}).Get<Label>()->align = TextAlign::Left;
}

SceneObject& EarnCoinsButton(SceneObject& parent, Vec3 position, std::function<void()> handler) {
  SceneObject& earn =
      IconButton(parent, "EarnCoinsBtn", "btn_wide", position, std::move(handler), 0.45f);
  SceneObject& coin = earn.CreateChild("Coin");
  coin.Add<Sprite>("ui", "coin").size = {26, 26};
  coin.localPosition = {-18, 1, 0};
  Label& plus = *LabelObject(earn, "Label", {18, 1, 0}, 26).Get<Label>();
  plus.text = "+";
  plus.color = Color::FromHex("1F3157");
  return earn;
}

// The width test guards the division when the window has no width. A 1080 by 2160 window gives
// exactly 2.0 and is tall; 1080 by 1920 gives about 1.78 and is not.
bool IsTallScreen(Vec2 screen) { return screen.x > 0 && screen.y / screen.x >= 2.0f; }

// Each value is set outright for the shape, not added to the current one, so this can run again
// whenever the window changes shape.
void ApplyScreenShape(Engine& engine, bool tall) {
  if (SceneObject* camera = engine.Find("Camera")) {
    if (auto* view = camera->Get<Camera>()) view->orthographicSize = tall ? 1.15f : 1.0f;
  }
  for (int theme = 0; theme < 2; ++theme) {
    SceneObject* decor = engine.Find(theme == 0 ? "Theme1" : "Theme2");
    if (decor == nullptr) continue;
    // In the tall layout the skyline lands at -283 - 150 = -433 for theme 1 and at -50 - 383 =
    // -433 for theme 2.
    const float y = tall ? kTallThemeY[theme] : kThemeY[theme];
    decor->localPosition = {0, y, 0};
    if (SceneObject* sky = decor->Find("Sky")) {
      sky->localPosition = {0, -y, 0};
      sky->localScale = tall ? Vec3{1.3f, 1.3f, 1} : Vec3{1, 1, 1};
    }
    // The skyline keeps its place in the decoration, so it moves down with it to the taller
    // screen's bottom.
    if (SceneObject* skyline = decor->Find("Skyline"))
      skyline->localScale = tall ? Vec3{1.15f, 1.15f, 1} : Vec3{1, 1, 1};
  }
  if (SceneObject* top = engine.Find("TopPanel")) top->localPosition = {0, tall ? 65.0f : 0.0f, 0};
}

void LoadBehindCover(Engine& engine, SceneObject* mainPanel, SceneObject* loadingPanel,
                     const std::string& loadingText, const std::string& scene) {
  // The content is hidden only when the engine has the scene, so a name it lacks does not leave
  // the player behind the cover; the load is requested either way.
  if (engine.HasScene(scene)) {
    if (mainPanel != nullptr) mainPanel->Hide();
    if (loadingPanel != nullptr) loadingPanel->Show();
    SetLabel(engine, "LoadingLabel", loadingText);
  }
  engine.LoadScene(scene);
}

void SetLabel(Engine& engine, const std::string& name, const std::string& text) {
  if (SceneObject* object = engine.Find(name)) {
    // The search takes in children, so `name` may also be a button whose words sit in its "Label"
    // child.
    if (auto* label = object->GetInChildren<Label>()) label->text = text;
  }
}

void PlayEffect(Engine& engine, std::string_view effect) {
  SceneObject* sound = engine.Find("Sound");
  if (sound == nullptr) return;
  for (const auto& component : sound->Components()) {
    if (auto* player = dynamic_cast<EffectPlayer*>(component.get())) {
      player->PlayEffect(effect);
      return;
    }
  }
}

void ShowObject(Engine& engine, const std::string& name, bool visible) {
  if (SceneObject* object = engine.Find(name)) object->SetActive(visible);
}

void HidePanel(Engine& engine, const std::string& name) {
  if (SceneObject* panel = engine.Find(name)) {
    // A tween still running would write its scale over the zero below, so it is reset first; the
    // zero also closes a panel without a tween.
    if (auto* tween = panel->Get<ScaleTween>()) tween->ResetToBeginning();
    panel->localScale = {0, 0, 0};
  }
}

// Both directions take the tween's duration, 0.25 seconds for one from GrowingPanel, while
// HidePanel closes at once. A panel without a tween keeps its scale.
void PlayPanel(Engine& engine, const std::string& name, bool forward) {
  if (SceneObject* panel = engine.Find(name)) {
    if (auto* tween = panel->Get<ScaleTween>())
      forward ? tween->PlayForward() : tween->PlayReverse();
  }
}

}  // namespace sparkhollow::ui
