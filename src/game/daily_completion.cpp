/*
 * Adds the daily puzzle's result to the completion panel. BuildDailyCompletion makes the share
 * button and streak line hidden, Start names the day in the top bar, and OnSolved records the day,
 * makes the share text and swaps the next button for the share button. OnShare depends on that
 * text, which stays empty until the day's own board is solved.
 */
#include "game/daily_completion.h"

#include <chrono>
#include <optional>
#include <string>

#include "board/calendar.h"
#include "board/daily_puzzle.h"
#include "game/daily_result.h"
#include "platform/engine/engine.h"
#include "services/localizations.h"
#include "ui/widgets.h"

namespace sparkhollow::game {

using platform::SceneObject;
using services::WithValue;

void DailyCompletion::Start() {
  shareText.clear();
  // A daily puzzle has no number among its set's levels: the top bar names its day instead.
  const std::optional<GeneratedLevel> daily = GeneratedLevel::Parse(services->journey.level);
  if (daily && daily->kind == GeneratedLevel::Kind::Daily) {
    // A seed that belongs to no day leaves the top bar's label as it was.
    if (const std::optional<std::chrono::local_days> day = DailyPuzzle::DayOf(daily->seed)) {
      ui::SetLabel(GetEngine(), "LevelLabel",
                   services->Text("lvl") + "[EDE676]" + FormatDate(*day));
    }
  }
  if (ShareBtn != nullptr) ShareBtn->Hide();
  if (streakLbl != nullptr) streakLbl->Object().Hide();
}

void DailyCompletion::OnSolved(const LevelSession& session, const SolvedPlay& play) {
  if (!session.generated || session.generated->kind != GeneratedLevel::Kind::Daily) return;
  const std::optional<std::chrono::local_days> day = DailyPuzzle::DayOf(session.generated->seed);
  // Only the day's own board counts for its day.
  if (!day || DailyPuzzle::LevelOf(*day) != *session.generated) return;
  platform::Engine& engine = GetEngine();
  const DailyResult result =
      DailyResult::Record(engine.Store(), engine.GetLog(), *day, engine.LocalToday());
  // Made after Record, because the text carries the streak that call has just brought up to date.
  shareText = DailyShareText(*services, *day, play.seconds, play.turns, play.fewest, result.streak);
  if (streakLbl != nullptr) {
    streakLbl->text =
        WithValue(services->Text("dailyStreak"), "count", std::to_string(result.streak));
    streakLbl->Object().Show();
  }
  if (NextBtn != nullptr) NextBtn->Hide();
  if (ShareBtn != nullptr) {
    ShareBtn->Show();
    // The focus goes to the button that now stands in the hidden next button's place.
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
  if (NextBtn != nullptr) NextBtn = remap(NextBtn);
  // A label is a component, so its owner is remapped and the label fetched from the result;
  // without an owner the field becomes null.
  SceneObject* owner = streakLbl != nullptr ? remap(&streakLbl->Object()) : nullptr;
  streakLbl = owner != nullptr ? owner->Get<platform::Label>() : nullptr;
}

DailyCompletion& BuildDailyCompletion(platform::Scene& scene, SceneObject& completePanel,
                                      services::Services& services) {
  // Made before the share button, whose handler captures this component by reference and so relies
  // on it living as long as the button can be pressed.
  auto& daily = scene.Create("DailyCompletion").Add<DailyCompletion>();
  daily.services = &services;
  // A daily puzzle has no next board, so the share button (the menu's share icon) takes the
  // next button's place.
  SceneObject& share = ui::IconButton(
      completePanel, "DailyShareBtn", "btn_share", {180, -10, 0}, [&daily] { daily.OnShare(); },
      0.8f);
  daily.ShareBtn = &share;
  daily.NextBtn = completePanel.Find("NextBtn");
  daily.streakLbl = ui::LabelObject(completePanel, "CompleteDailyLabel", {0, 14, 0}, 20, {300, 24})
                        .Get<platform::Label>();
  daily.streakLbl->color = platform::Color::FromHex("FFD34D");
  share.Hide();
  daily.streakLbl->Object().Hide();
  return daily;
}

}  // namespace sparkhollow::game
