#include "game/daily_completion.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "board/calendar.h"
#include "board/daily_puzzle.h"
#include "game/daily_result.h"
#include "platform/engine/engine.h"
#include "ui/widgets.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;

// The turns the player paid for: every turn costs the level its step cost.
int TurnsPaid(const ChosenLevel& level) {
  if (level.StepCost <= 0) return 0;
  return std::max(0, (level.StartLevelScore - level.LevelScore) / level.StepCost);
}

// The fewest quarter turns that bring every piece from the first scramble to a position that
// opens the same sides as its solution, either way round (the turn direction switch is free).
int FewestTurns(const Board& board) {
  int fewest = 0;
  const int size = board.GameField.Size();
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      const Node* node = board.At(r, c);
      if (node == nullptr) continue;
      Node solved = *node;
      solved.Angle = board.GameFieldAngles(r, c);
      solved.SetOuts(board);
      Node turned = *node;
      turned.Angle = board.GameFieldMixedAngles(r, c);
      int best = 0;
      for (int quarter = 0; quarter < 4; ++quarter) {
        turned.SetOuts(board);
        const bool same = node->Type == NodeType::Cross
                              ? (turned.Angle - solved.Angle) % 180 == 0
                              : turned.OpenSides(board) == solved.OpenSides(board);
        if (same) {
          best = std::min(quarter, 4 - quarter);
          break;
        }
        turned.Angle = (turned.Angle + 90) % 360;
      }
      fewest += best;
    }
  }
  return fewest;
}

}  // namespace

void DailyCompletion::Start() {
  seconds = 0;
  solved_ = false;
  shareText.clear();
  // A daily puzzle has no number among its set's levels: the top bar names its day instead.
  const std::optional<GeneratedLevel> daily = GeneratedLevel::Parse(services->journey.level);
  if (daily && daily->kind == GeneratedLevel::Kind::Daily) {
    if (const std::optional<std::chrono::local_days> day = DailyPuzzle::DayOf(daily->seed)) {
      ui::SetLabel(GetEngine(), "LevelLabel",
                   services->Text("lvl") + "[EDE676]" + FormatDate(*day));
    }
  }
  if (ShareBtn != nullptr) ShareBtn->Hide();
  if (streakLbl != nullptr) streakLbl->Object().Hide();
}

void DailyCompletion::Update(float dt) {
  if (!solved_ && !paused_) seconds += dt;
}

void DailyCompletion::OnSolved(const LevelSession& session) {
  if (!session.generated || session.generated->kind != GeneratedLevel::Kind::Daily) return;
  const std::optional<std::chrono::local_days> day = DailyPuzzle::DayOf(session.generated->seed);
  if (!day) return;
  platform::Engine& engine = GetEngine();
  solved_ = true;
  const DailyResult result =
      DailyResult::Record(engine.Store(), engine.GetLog(), *day, engine.LocalToday());
  shareText = DailyShareText(*services, *day, static_cast<int>(std::lround(seconds)),
                             TurnsPaid(session.level), FewestTurns(session.board), result.streak);
  if (streakLbl != nullptr) {
    streakLbl->text =
        WithValue(services->Text("dailyStreak"), "count", std::to_string(result.streak));
    streakLbl->Object().Show();
  }
  if (ShareBtn != nullptr) {
    ShareBtn->Show();
    engine.Focus().SetFocus(ShareBtn);
  }
}

void DailyCompletion::OnShare() {
  platform::Engine& engine = GetEngine();
  ui::PlayEffect(engine, "button");
  if (shareText.empty()) return;
  engine.GetBackend().SetClipboardText(shareText);
  engine.ShowToast(services->Text("copied"));
}

void DailyCompletion::Remap(const platform::ObjectRemap& remap) {
  if (ShareBtn != nullptr) ShareBtn = remap(ShareBtn);
  SceneObject* owner = streakLbl != nullptr ? remap(&streakLbl->Object()) : nullptr;
  streakLbl = owner != nullptr ? owner->Get<platform::Label>() : nullptr;
}

DailyCompletion& BuildDailyCompletion(platform::Scene& scene, SceneObject& completePanel,
                                      services::Services& services) {
  auto& daily = scene.Create("DailyCompletion").Add<DailyCompletion>();
  daily.services = &services;
  platform::Label* words = nullptr;
  SceneObject& share = ui::TextButton(
      completePanel, "DailyShareBtn", "btn_wide", {0, -70, 0}, [&daily] { daily.OnShare(); },
      &words);
  words->text = services.Text("dailyShareBtn");
  daily.ShareBtn = &share;
  daily.streakLbl = ui::LabelObject(completePanel, "CompleteDailyLabel", {0, 14, 0}, 20, {300, 24})
                        .Get<platform::Label>();
  daily.streakLbl->color = platform::Color::FromHex("FFD34D");
  share.Hide();
  daily.streakLbl->Object().Hide();
  return daily;
}

}  // namespace sparkhollow::game
