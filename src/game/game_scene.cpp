#include "game/game_scene.h"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/buttons.h"
#include "game/cell.h"
#include "game/daily_completion.h"
#include "game/game.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "ui/widgets.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;
using platform::Sprite;
using ui::GrowingPanel;
using ui::IconButton;
using ui::LabelObject;
using ui::TextButton;
using ui::ThemeDecor;
using ui::WrappedLabel;

// One board cell: the piece picture "Item", the four stubs of a house or station (pointing right,
// up, left and down), the hint frame and the cross picture, with the cell's collider and its input
// and view components.
SceneObject& BuildCellTemplate(SceneObject& parent) {
  SceneObject& cell = parent.CreateChild("CellTemplate");
  cell.Add<platform::BoxCollider>(platform::Vec2{38, 38});
  auto& view = cell.Add<Cell>();
  // The faint mark of an empty square, beneath everything a square can hold.
  SceneObject& emptyMark = cell.CreateChild("EmptyMark");
  emptyMark.Add<Sprite>("board", "empty_mark").MakePixelPerfect();
  emptyMark.localScale = {0.6f, 0.6f, 0};
  emptyMark.Hide();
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
  // A solved level makes its houses pulse once; the completion sets the sizes.
  auto& pulse = item.Add<platform::ScaleTween>();
  pulse.duration = 0.3f;
  pulse.easing = platform::Easing::EaseOutBack;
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

// A tutorial or help panel that is simply shown or hidden.
SceneObject& NotePanel(platform::Scene& scene, const char* name, const char* labelName,
                       platform::Vec3 position, platform::Vec2 size, std::vector<Sprite*>& tinted) {
  SceneObject& panel = scene.Create(name);
  panel.localPosition = position;
  auto& face = panel.Add<Sprite>("ui", "panel");
  face.size = size;
  tinted.push_back(&face);
  panel.Add<platform::BoxCollider>(size);
  // A tall note keeps its words above its OK button; a strip fills itself but for its rim.
  const bool tall = size.y > 200;
  WrappedLabel(panel, labelName, {0, tall ? 30.0f : 0.0f, 0}, 19, size.x - 60,
               tall ? 150.0f : size.y - 8);
  return panel;
}

// The board frames of both themes, each around its board size's cells (which stand 20 units
// above the field's origin, scaled with it).
void BuildFrames(SceneObject& board, Game& game) {
  struct FrameSpec {
    int size;
    float centreY;
    SceneObject** theme1;
    SceneObject** theme2;
  };
  const FrameSpec frames[] = {{4, -20 + 20 * 2.52f, &game.F4, &game.F4t2},
                              {5, -10 + 20 * 2.03f, &game.F5, &game.F5t2},
                              {7, -8 + 20 * 1.47f, &game.F7, &game.F7t2},
                              {9, 3 + 20 * 1.14f, &game.F9, &game.F9t2}};
  for (const FrameSpec& frame : frames) {
    for (int theme = 1; theme <= 2; ++theme) {
      const std::string sprite = "frame" + std::to_string(frame.size) + (theme == 2 ? "_t2" : "");
      SceneObject& object =
          board.CreateChild("F" + std::to_string(frame.size) + (theme == 2 ? "t2" : ""));
      object.localPosition = {0, frame.centreY, 0};
      object.Add<Sprite>("frames", sprite).MakePixelPerfect();
      object.Hide();
      *(theme == 2 ? frame.theme2 : frame.theme1) = &object;
    }
  }
}

// ---- The scene's parts ----------------------------------------------------------------------

// The level, its set and the coins above the board, with the help, leaderboard and shop.
SceneObject& BuildTopPanel(SceneObject& main, Game& game) {
  SceneObject& top = main.CreateChild("TopPanel");
  // The level and the set run from the left edge to the coins.
  SceneObject& level = LabelObject(top, "LevelLabel", {-225, 390, 0}, 24, {360, 32});
  level.Get<platform::Label>()->align = platform::TextAlign::Left;
  game.lvlLabel = level.Get<platform::Label>();
  SceneObject& diff = LabelObject(top, "DiffLabel", {-225, 355, 0}, 20, {360, 28});
  diff.Get<platform::Label>()->align = platform::TextAlign::Left;
  game.diffLabel = diff.Get<platform::Label>();
  ui::CoinsAndScore(top, "LevelScoreLabel");
  IconButton(
      top, "HelpBtn", "btn_help", {-205, 298, 0}, [&game] { game.OnHelp(); }, 0.6f);
  // How many of the board's houses have power, between the help and leaderboard buttons.
  LabelObject(top, "HousesLitLabel", {-30, 298, 0}, 20, {260, 28});
  IconButton(
      top, "LeaderboardBtn", "btn_leaderboard", {145, 298, 0}, [&game] { game.OnLederBoard(); },
      0.6f);
  IconButton(
      top, "ShopBtn", "btn_shop", {205, 298, 0}, [&game] { game.OnShop(); }, 0.6f);

  return top;
}

// The board: its frames, the field the cells go in, and the cell every square copies.
void BuildBoard(SceneObject& main, Game& game) {
  SceneObject& board = main.CreateChild("Board");
  BuildFrames(board, game);
  board.CreateChild("GameField").localScale = {1.14f, 1.14f, 0};
  game.view.CellTemplate = &BuildCellTemplate(main);
  // Why a hint's piece stands as it does, in words, between the board and the bottom bar.
  WrappedLabel(main, "HintWhyLabel", {0, -240, 0}, 19, 460, 62).Hide();
}

void BuildBottomBar(SceneObject& main, Game& game) {
  SceneObject& bar = main.CreateChild("BottomBar");
  IconButton(bar, "BackBtn", "btn_back", {-180, -330, 0}, [&game] { game.OnBack(); });
  game.UndoBtn =
      &IconButton(bar, "UndoBtn", "btn_undo", {-60, -330, 0}, [&game] { game.OnUndo(); });
  game.ReshuffleBtn = &IconButton(bar, "ReshuffleBtn", "btn_reshuffle", {60, -330, 0},
                                  [&game] { game.OnReshuffle(); });
  // The turn-direction icon is mirrored through its scale, so its art is drawn large.
  game.ClockwiseBtn = &IconButton(
      bar, "ClockwiseBtn", "btn_clockwise", {180, -330, 0}, [&game] { game.OnClockwise(); },
      0.8f / 0.15f);
  game.ClockwiseBtn->localScale = {0.15f, 0.15f, 0};
}

void BuildCompletionPanel(platform::Scene& scene, Game& game, services::Services& services) {
  std::vector<Sprite*>& tinted = game.ThemeBgs;
  // The completion panel waits below the screen and slides up over the bottom bar, leaving the
  // lit board in view; it brings its own way back.
  SceneObject& complete = scene.Create("CompletePanel");
  complete.localPosition = {0, -1000, 0};
  auto& slide = complete.Add<platform::PositionTween>();
  slide.from = {0, -1000, 0};
  slide.to = {0, -318, 0};
  slide.duration = 0.4f;
  slide.easing = platform::Easing::EaseOutBack;
  auto& face = complete.Add<Sprite>("ui", "panel");
  face.size = {480, 200};
  tinted.push_back(&face);
  complete.Add<platform::BoxCollider>(face.size);
  // The heading stays clear of the bonus video button in the corner.
  LabelObject(complete, "CompleteLabel", {0, 48, 0}, 30, {310, 44});
  complete.CreateChild("Star").Add<Sprite>("ui", "star").size = {30, 30};
  complete.Find("Star")->localPosition = {-95, -18, 0};
  SceneObject& gained = LabelObject(complete, "CompleteScoreLabel", {-75, -18, 0}, 28, {86, 36});
  gained.Get<platform::Label>()->color = platform::Color::FromHex("FFD34D");
  gained.Get<platform::Label>()->align = platform::TextAlign::Left;
  complete.CreateChild("Coin").Add<Sprite>("ui", "coin").size = {32, 32};
  complete.Find("Coin")->localPosition = {30, -18, 0};
  SceneObject& coins = LabelObject(complete, "CompleteMoneyLabel", {52, -18, 0}, 28, {86, 36});
  coins.Get<platform::Label>()->align = platform::TextAlign::Left;
  // The play's turns against the fewest, and its time.
  LabelObject(complete, "CompleteTallyLabel", {0, -68, 0}, 20, {300, 28});
  IconButton(
      complete, "CompleteBackBtn", "btn_back", {-180, -10, 0}, [&game] { game.OnBack(); }, 0.8f);
  SceneObject& next = complete.CreateChild("NextBtn");
  next.localPosition = {180, -10, 0};
  next.localScale = {0.2f, 0.2f, 0};
  SceneObject& nextFace = next.CreateChild("Face");
  nextFace.localScale = {4.5f, 4.5f, 1};
  nextFace.Add<Sprite>("ui", "btn_next").MakePixelPerfect();
  next.Add<platform::BoxCollider>(platform::Vec2{480, 480});
  next.Add<platform::EventTrigger>().onTap.push_back([&game] { game.OnNext(); });
  // The bonus video: five more coins for watching it.
  SceneObject& reward = IconButton(
      complete, "GetRewardBtn", "btn_play", {180, 70, 0}, [&game] { game.GetReward(); }, 0.3f);
  LabelObject(reward, "RewardLabel", {-42, 0, 0}, 18).Get<platform::Label>()->text = "+5";
  reward.Hide();
  game._GetRewardButton = &reward;
  // The daily puzzle's streak and its share button.
  BuildDailyCompletion(scene, complete, services);
}

void BuildFog(platform::Scene& scene, Game& game) {
  // The dimming layer: a tap on it closes whichever panel is open.
  SceneObject& fog = scene.Create("FogPanel");
  fog.Add<Sprite>("ui", "fog").size = {700, 1400};
  fog.Add<platform::BoxCollider>(platform::Vec2{700, 1400});
  fog.Add<platform::EventTrigger>().onTap.push_back([&game] { game.OnCloseTip(); });
  fog.Hide();
  game.FogPanel = &fog;
  // Cells the tutorial lifts above the dimming layer.
  scene.Create("TutPanel");
}

void BuildNotes(platform::Scene& scene, Game& game) {
  std::vector<Sprite*>& tinted = game.ThemeBgs;
  // The tutorial's panels below the board, and the packs' one-time explanations.
  // They sit between the board's frame and the bottom bar, covering neither.
  const platform::Vec3 below{0, -240, 0};
  const platform::Vec2 noteSize{470, 100};
  SceneObject& step1 = NotePanel(scene, "Step1", "Step1Label", below, noteSize, tinted);
  IconButton(
      step1, "OkBtn", "btn_next", {212, -30, 0}, [&game] { game.OnStep1(); }, 0.28f);
  NotePanel(scene, "Step2", "Step2Label", below, noteSize, tinted).Hide();
  NotePanel(scene, "Step3", "Step3Label", below, noteSize, tinted).Hide();
  for (const auto& [name, label, field] :
       {std::tuple{"Step4", "Step4Label", &Game::Step4},
        std::tuple{"StepInvis", "Step5Label", &Game::StepInvis},
        std::tuple{"StepGreedy", "StepGreedyLabel", &Game::StepGreedy}}) {
    SceneObject& help = NotePanel(scene, name, label, {0, 20, 0}, {420, 240}, tinted);
    IconButton(
        help, "OkBtn", "btn_next", {0, -80, 0}, [&game] { game.OnCloseTip(); }, 0.35f);
    help.Add<platform::Dismissable>([&game] { game.OnCloseTip(); });
    help.Hide();
    game.*field = &help;
  }
}

void BuildHintOffers(platform::Scene& scene, Game& game, services::Services& services) {
  std::vector<Sprite*>& tinted = game.ThemeBgs;
  // The hint offers and the earn-coins panel.
  for (const auto& [name, label] :
       {std::pair{"TipPanel", "TipLabel"}, std::pair{"TutTipPanel", "TutTipLabel"}}) {
    SceneObject& panel = GrowingPanel(scene, name, "panel", {400, 260}, tinted);
    // Above the button, and below the close button's corner.
    WrappedLabel(panel, label, {0, 40, 0}, 24, 340, 96);
    SceneObject& use = IconButton(
        panel, "UseTipBtn", "btn_wide", {0, -70, 0}, [&game] { game.OnUseTip(); }, 0.75f);
    if (std::string_view(name) == "TipPanel") {
      // The price on the button: a coin and how many.
      SceneObject& coin = use.CreateChild("Coin");
      coin.localPosition = {-16, 0, 0};
      coin.Add<Sprite>("ui", "coin").size = {30, 30};
      platform::Label& price = *LabelObject(use, "Price", {14, 0, 0}, 26).Get<platform::Label>();
      price.text = std::to_string(Game::TipPrice);
      price.color = platform::Color::FromHex("1F3157");
    } else {
      // The tutorial's hint is free.
      use.CreateChild("Check").Add<Sprite>("ui", "shop_check").size = {34, 34};
    }
    IconButton(
        panel, "CloseTipBtn", "btn_close", {170, 105, 0}, [&game] { game.OnCloseTip(); }, 0.6f);
    panel.Add<platform::Dismissable>([&game] { game.OnCloseTip(); });
  }
  ui::EarnCoinsPanel(
      scene, [&game] { game.OnWatchEarnAdPanel(); }, [&game] { game.OnCloseEarnAdPanel(); }, tinted,
      services.Text("noVideo"));
}

void BuildHelpPanel(platform::Scene& scene, Game& game) {
  std::vector<Sprite*>& tinted = game.ThemeBgs;
  // The help panel: how hints and the two special packs work.
  SceneObject& help = GrowingPanel(scene, "HelpPanel", "panel_tall", {440, 560}, tinted);
  // The three notes are two, four and five lines long in English; their centres are spaced so
  // the gaps between them match. Each keeps to its share of the panel (the first one below the
  // close button), so a longer translation is drawn smaller rather than into its neighbour.
  constexpr float kHelpY[3] = {170, 40, -130};
  constexpr float kHelpHeight[3] = {110, 150, 170};
  for (int line = 1; line <= 3; ++line) {
    SceneObject& words = WrappedLabel(help, ("help" + std::to_string(line)).c_str(),
                                      {0, kHelpY[line - 1], 0}, 20, 380, kHelpHeight[line - 1]);
    (line == 1 ? game.help1 : line == 2 ? game.help2 : game.help3) = words.Get<platform::Label>();
  }
  IconButton(
      help, "CloseHelpBtn", "btn_close", {185, 245, 0}, [&game] { game.OnCloseHelp(); }, 0.6f);
  help.Add<platform::Dismissable>([&game] { game.OnCloseHelp(); });
  game.HelpPanel = &help;
}

void BuildPromotionBanner(SceneObject& top, Game& game, services::Services& services) {
  // The promotion of our word game, offered after a level to Spanish players. The completion
  // panel fills the bottom of the screen, so the strip runs along the top edge, above the level
  // and the coins, and moves with them on a tall screen.
  SceneObject& banner = top.CreateChild("GuessoBanner");
  banner.localPosition = {0, 425, 0};
  auto& strip = banner.Add<Sprite>("ui", "toast");
  strip.size = {460, 38};
  banner.Add<platform::BoxCollider>(strip.size);
  banner.Add<platform::EventTrigger>().onTap.push_back([&game] { game.OnGuesso(); });
  platform::Label& pitch =
      *WrappedLabel(banner, "AdText", {-60, 0, 0}, 18, 320, 34).Get<platform::Label>();
  pitch.text = services.Text("adtext");
  pitch.lineSpacing = 1.05f;
  platform::Label& play =
      *LabelObject(banner, "AdPlayText", {170, 0, 0}, 18, {100, 34}).Get<platform::Label>();
  play.text = services.Text("adplaytext");
  play.color = platform::Color::FromHex("FFD34D");
  banner.Hide();
  game.GuessoBanner = &banner;
}

}  // namespace

void BuildGameScene(platform::Scene& scene, services::Services& services) {
  scene.Create("Camera").Add<platform::Camera>();
  SceneObject& controller = scene.Create("Game");
  auto& game = controller.Add<Game>();
  game.services = &services;

  SceneObject& main = ui::MainPanel(scene, game.Theme1, game.Theme2);
  game.MainPanel = &main;
  SceneObject& top = BuildTopPanel(main, game);
  BuildBoard(main, game);
  // The bottom bar: back, undo, reshuffle and the turn direction, evenly spaced.
  BuildBottomBar(main, game);
  BuildCompletionPanel(scene, game, services);
  BuildFog(scene, game);
  BuildNotes(scene, game);
  BuildHintOffers(scene, game, services);
  BuildHelpPanel(scene, game);
  // The rating prompt.
  game.ratePrompt.Build(
      scene, game.ThemeBgs, [&game] { game.OnRateApp(); }, [&game] { game.OnNotNow(); });

  BuildPromotionBanner(top, game, services);

  // The cover shown while the next scene loads.
  game.LoadingPanel = &ui::LoadingCover(scene);
}

}  // namespace sparkhollow::game
