#include "game/game_scene.h"

#include <functional>

#include "game/buttons.h"
#include "game/cell.h"
#include "game/game.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;
using platform::Sprite;

SceneObject& LabelObject(SceneObject& parent, const char* name, platform::Vec3 position,
                         float size) {
  SceneObject& object = parent.CreateChild(name);
  object.localPosition = position;
  object.Add<platform::Label>("", size);
  return object;
}

// One board cell: the piece picture "Item", the four stubs of a house or station (pointing right,
// up, left and down), the hint frame and the cross picture, with the cell's collider and its input
// and view components.
SceneObject& BuildCellTemplate(SceneObject& parent) {
  SceneObject& cell = parent.CreateChild("CellTemplate");
  cell.Add<platform::BoxCollider>(platform::Vec2{38, 38});
  auto& view = cell.Add<Cell>();
  for (int k = 1; k <= 4; ++k) {
    SceneObject& stub = cell.CreateChild("out" + std::to_string(k));
    auto& stubSprite = stub.Add<Sprite>("board", "halflinel");
    stubSprite.MakePixelPerfect();
    stubSprite.enabled = false;
    stub.localScale = {0.6f, 0.6f, 0};
    stub.SetLocalRotation({0, 0, 90.0f * static_cast<float>(k - 1)});
    (k == 1 ? view.out1 : k == 2 ? view.out2 : k == 3 ? view.out3 : view.out4) = &stub;
  }
  // The stubs come first, so a house or station is drawn over their inner ends.
  SceneObject& item = cell.CreateChild("Item");
  auto& itemSprite = item.Add<Sprite>("board", "s_connection");
  itemSprite.MakePixelPerfect();
  itemSprite.enabled = false;  // an empty square shows nothing; the drawing enables its piece
  item.localScale = {0.6f, 0.6f, 0};
  view.sprite = &itemSprite;
  SceneObject& frame = cell.CreateChild("frame");
  frame.Add<Sprite>("board", "hint_frame").MakePixelPerfect();
  frame.localScale = {0.55f, 0.55f, 0};
  frame.Hide();
  view.frame = &frame;
  SceneObject& crossEl = cell.CreateChild("CrossEl");
  crossEl.localScale = {0.6f, 0.6f, 0};
  crossEl.Add<Sprite>("board", "cross_el").MakePixelPerfect();
  crossEl.Hide();
  view.crossEl = &crossEl;
  for (int channel = 1; channel <= 2; ++channel) {
    SceneObject& picture = crossEl.CreateChild("cross" + std::to_string(channel));
    picture.Add<Sprite>("board", "cross_off").MakePixelPerfect();
    // The second channel is the first one's picture half a turn on.
    picture.SetLocalRotation({0, 0, channel == 1 ? 0.0f : 180.0f});
    (channel == 1 ? view.cross1 : view.cross2) = &picture;
  }
  cell.Add<Buttons>();
  cell.Hide();
  return cell;
}

// A round icon button that calls `handler` when tapped.
SceneObject& IconButton(SceneObject& parent, const char* name, const char* sprite,
                        platform::Vec3 position, std::function<void()> handler) {
  SceneObject& button = parent.CreateChild(name);
  button.localPosition = position;
  auto& face = button.Add<Sprite>("ui", sprite);
  face.MakePixelPerfect();
  button.Add<platform::BoxCollider>(face.size);
  button.Add<platform::EventTrigger>().onTap.push_back(std::move(handler));
  return button;
}

SceneObject& BuildPanel(SceneObject& parent, const char* name, const char* text) {
  SceneObject& panel = parent.CreateChild(name);
  panel.localScale = {0, 0, 0};
  auto& face = panel.Add<Sprite>("ui", "panel");
  face.MakePixelPerfect();
  panel.Add<platform::BoxCollider>(face.size);
  auto& tween = panel.Add<platform::ScaleTween>();
  tween.from = {0, 0, 0};
  tween.to = {1, 1, 1};
  tween.duration = 0.25f;
  tween.easing = platform::Easing::EaseOutBack;
  SceneObject& label =
      panel.CreateChild(std::string(name) == "TipPanel" ? "TipLabel" : "TutTipLabel");
  label.localPosition = {0, 40, 0};
  auto& words = label.Add<platform::Label>(text, 24);
  words.wrapWidth = 340;
  return panel;
}

}  // namespace

void BuildGameScene(platform::Scene& scene) {
  scene.Create("Camera").Add<platform::Camera>();
  SceneObject& main = scene.Create("MainPanel");
  SceneObject& theme1 = main.CreateChild("Theme1");
  theme1.CreateChild("Sky").Add<Sprite>("decor", "theme1_bg").MakePixelPerfect();
  SceneObject& skyline = theme1.CreateChild("Skyline");
  skyline.localPosition = {0, -300, 0};
  skyline.Add<Sprite>("decor", "theme1_decor").MakePixelPerfect();

  SceneObject& top = main.CreateChild("TopPanel");
  top.localPosition = {0, 0, 0};
  LabelObject(top, "LevelLabel", {-150, 390, 0}, 24);
  LabelObject(top, "DiffLabel", {-150, 355, 0}, 20);
  SceneObject& money = LabelObject(top, "MoneyLabel", {170, 390, 0}, 26);
  money.Get<platform::Label>()->color = platform::Color::FromHex("FFD34D");
  LabelObject(top, "LevelScoreLabel", {170, 355, 0}, 22);

  SceneObject& board = main.CreateChild("Board");
  SceneObject& frame = board.CreateChild("Frame");
  frame.localPosition = {0, 20, 0};
  frame.Add<Sprite>("frames", "frame5").MakePixelPerfect();
  SceneObject& field = board.CreateChild("GameField");
  SceneObject& cellTemplate = BuildCellTemplate(main);

  SceneObject& fog = scene.Create("FogPanel");
  fog.Add<Sprite>("ui", "fog").size = {520, 1200};
  fog.Get<Sprite>()->color = {1, 1, 1, 0.85f};
  fog.Add<platform::BoxCollider>(platform::Vec2{520, 1200});
  fog.Hide();
  scene.Create("TutPanel");
  BuildPanel(scene.Root(), "TipPanel", "");
  BuildPanel(scene.Root(), "TutTipPanel", "");

  SceneObject& controller = scene.Create("Game");
  auto& game = controller.Add<Game>();
  game.FogPanel = &fog;
  game.CellTemplate = &cellTemplate;
  (void)field;

  // The bottom bar: back, reshuffle and the turn direction.
  SceneObject& bar = main.CreateChild("BottomBar");
  IconButton(bar, "BackBtn", "btn_back", {-170, -330, 0}, [&game] { game.OnBack(); });
  game.ReshuffleBtn = &IconButton(bar, "ReshuffleBtn", "btn_reshuffle", {0, -330, 0},
                                  [&game] { game.OnReshuffle(); });
  game.ClockwiseBtn = &IconButton(bar, "ClockwiseBtn", "btn_clockwise", {170, -330, 0},
                                  [&game] { game.OnClockwise(); });
  game.ClockwiseBtn->localScale = {0.15f, 0.15f, 0};
  if (auto* face = game.ClockwiseBtn->Get<Sprite>()) face->size = face->size * (1 / 0.15f) * 0.8f;
  if (auto* box = game.ClockwiseBtn->Get<platform::BoxCollider>())
    box->size = box->size * (1 / 0.15f) * 0.8f;
  fog.Add<platform::EventTrigger>().onTap.push_back([&game] { game.OnCloseTip(); });
  for (const char* panelName : {"TipPanel", "TutTipPanel"}) {
    SceneObject* panel = scene.Find(panelName);
    IconButton(*panel, "UseTipBtn", "btn_wide", {0, -70, 0}, [&game] { game.OnUseTip(); });
    IconButton(*panel, "CloseTipBtn", "btn_close", {170, 120, 0}, [&game] { game.OnCloseTip(); });
  }
  SceneObject& earn = BuildPanel(scene.Root(), "WatchAdsPanel", "");
  IconButton(earn, "CloseEarnBtn", "btn_close", {170, 120, 0}, [&game] { game.OnCloseTip(); });

  // The completion panel waits below the screen and slides up when the level is solved.
  SceneObject& complete = scene.Create("CompletePanel");
  complete.localPosition = {0, -1000, 0};
  auto& slide = complete.Add<platform::PositionTween>();
  slide.from = {0, -1000, 0};
  slide.to = {0, -40, 0};
  slide.duration = 0.4f;
  slide.easing = platform::Easing::EaseOutBack;
  auto& face = complete.Add<Sprite>("ui", "panel");
  face.MakePixelPerfect();
  complete.Add<platform::BoxCollider>(face.size);
  SceneObject& title = LabelObject(complete, "CompleteLabel", {0, 95, 0}, 34);
  title.Get<platform::Label>()->text = "Level complete!";
  SceneObject& score = LabelObject(complete, "CompleteScoreLabel", {-70, 25, 0}, 30);
  score.Get<platform::Label>()->color = platform::Color::FromHex("FFD34D");
  LabelObject(complete, "CompleteMoneyLabel", {80, 25, 0}, 30);
  SceneObject& next = complete.CreateChild("NextBtn");
  next.localPosition = {0, -80, 0};
  next.localScale = {0.2f, 0.2f, 0};
  SceneObject& nextFace = next.CreateChild("Face");
  nextFace.localScale = {5, 5, 1};
  nextFace.Add<Sprite>("ui", "btn_next").MakePixelPerfect();
  next.Add<platform::BoxCollider>(platform::Vec2{400, 400});
  next.Add<platform::EventTrigger>().onTap.push_back([&game] { game.OnNext(); });
}

}  // namespace sparkhollow::game
