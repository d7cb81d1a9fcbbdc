/*
 * Builds the daily puzzle's panel once, hidden, and refreshes it at each opening. Open reads the
 * local date and hands it to Fill, which looks up the saved game and the solved days in the store
 * and writes the labels, buttons and calendar squares. Fill also keeps the day and the earlier
 * game it found, and the play and finish buttons act on those kept values rather than asking
 * again. Both buttons close the panel first and then pass a level to the onPlay callback. Closing
 * by the dimming, the close button or the Dismissable runs the same Close.
 */
#include "screens/daily_panel.h"

#include <string>
#include <utility>

#include "board/calendar.h"
#include "board/daily_puzzle.h"
#include "board/daily_record.h"
#include "game/daily_result.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/tween.h"
#include "services/localizations.h"
#include "state/preference_keys.h"
#include "ui/widgets.h"

namespace sparkhollow::screens {
namespace {

namespace chrono = std::chrono;
using platform::Label;
using platform::SceneObject;
using platform::Sprite;
using services::WithValue;

// The calendar: four rows of seven days, oldest at the top left, today at the bottom right.
constexpr int kColumns = 7;
constexpr float kCellStep = 54;
constexpr float kCalendarTop = 93;

// Draws a text button wider than its art, so that the longer texts of every language fit.
void Widen(SceneObject& button, Label* words) {
  // Face and collider get the same size, so the whole of the drawn button takes taps. The words
  // keep 16 units free at each side and 7 above and below: 268 by 44 at most.
  const platform::Vec2 size{300, 58};
  button.Get<Sprite>()->size = size;
  button.Get<platform::BoxCollider>()->size = size;
  if (words != nullptr) words->maxSize = {size.x - 32, size.y - 14};
}

}  // namespace

bool DailyPanel::IsOpen() const {
  // The Dismissable holds the open state; a panel without one counts as closed.
  const auto* dismissable = Object().Get<platform::Dismissable>();
  return dismissable != nullptr && dismissable->IsOpen();
}

void DailyPanel::Open() {
  platform::Engine& engine = GetEngine();
  // Filled before anything is shown, so the panel never appears with the texts of its last
  // opening.
  Fill(engine.LocalToday());
  if (Fog != nullptr) Fog->Show();
  Object().Show();
  if (auto* tween = Object().Get<platform::ScaleTween>()) {
    // Rewinding first makes the panel grow from the start at each opening, even if the last growth
    // was cut short.
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  engine.Focus().SetFocus(PlayBtn);
}

void DailyPanel::Close() {
  // The tween is rewound before the scale is set to zero by hand, so the next opening starts from
  // a panel of no size.
  if (auto* tween = Object().Get<platform::ScaleTween>()) tween->ResetToBeginning();
  Object().localScale = {0, 0, 0};
  Object().Hide();
  if (Fog != nullptr) Fog->Hide();
}

void DailyPanel::OnPlay() {
  ui::PlayEffect(GetEngine(), "button");
  Close();
  // Plays the day read when the panel opened: if midnight passes meanwhile, the board still
  // matches the date on the panel.
  if (onPlay) onPlay(DailyPuzzle::LevelOf(today_));
}

void DailyPanel::OnFinish() {
  ui::PlayEffect(GetEngine(), "button");
  Close();
  // The button is shown only while earlier_ holds a game, but a call without one just closes the
  // panel.
  if (onPlay && earlier_) onPlay(*earlier_);
}

void DailyPanel::Fill(chrono::local_days today) {
  platform::Log& log = GetEngine().GetLog();
  today_ = today;
  // Decided once per opening. The finish button, its text, the warning and OnFinish all depend on
  // this one value, so they agree with each other.
  earlier_ = game::EarlierDailyInProgress(services->Store(), today);
  if (FinishBtn != nullptr) FinishBtn->SetActive(earlier_.has_value());
  if (finishLbl != nullptr && earlier_) {
    // The dereference needs a seed that DayOf can turn back into a day, so earlier_ must only ever
    // hold a daily level.
    finishLbl->text = WithValue(services->Text("dailyFinish"), "date",
                                FormatDate(*DailyPuzzle::DayOf(earlier_->seed)));
  }
  // Today's board takes the one saved daily game: the player hears of it before, not after.
  if (endsEarlierLbl != nullptr) {
    endsEarlierLbl->Object().SetActive(earlier_.has_value());
    if (earlier_) {
      endsEarlierLbl->text = WithValue(services->Text("dailyEndsEarlier"), "date",
                                       FormatDate(*DailyPuzzle::DayOf(earlier_->seed)));
    }
  }
  // Parsed once here; the streaks, the status line and the squares below all read this same
  // record.
  const DailyRecord record =
      DailyRecord::Parse(state::Get(services->Store(), state::Keys::DailySolved, log));
  if (dateLbl != nullptr) dateLbl->text = FormatDate(today);
  if (streakLbl != nullptr)
    streakLbl->text = WithValue(services->Text("dailyStreak"), "count",
                                std::to_string(record.CurrentStreak(today)));
  if (longestLbl != nullptr)
    longestLbl->text =
        WithValue(services->Text("dailyLongest"), "count", std::to_string(record.LongestStreak()));
  if (statusLbl != nullptr)
    statusLbl->text = services->Text(record.Solved(today) ? "dailySolved" : "dailyWaiting");
  if (playLbl != nullptr) playLbl->text = services->Text("dailyPlay");
  for (int i = 0; i < kDays; ++i) {
    SceneObject* cell = days[static_cast<std::size_t>(i)];
    if (cell == nullptr) continue;
    // The first square, i = 0, is 27 days back and the last, i = 27, is today. Counting in whole
    // local days carries the dates across month ends.
    const chrono::local_days day = today - chrono::days{kDays - 1 - i};
    const bool solved = record.Solved(day);
    if (auto* face = cell->Get<Sprite>())
      face->spriteName = solved ? "day_cell_solved" : "day_cell";
    if (SceneObject* number = cell->Find("DayNumber")) {
      if (auto* label = number->Get<Label>()) {
        // Converting to a calendar date gives the day of the month, so the figures start again at
        // 1 where a new month begins.
        label->text = std::to_string(static_cast<unsigned>(chrono::year_month_day{day}.day()));
        // Dark figures on the gold of a solved day, light ones on the dark squares.
        label->color = platform::Color::FromHex(solved ? "1E2B4D" : "E8EEFF");
      }
    }
  }
}

// Replaces each scene pointer the panel holds by the object that remap gives for it. A new pointer
// member has to be added to one of these lists, or it keeps pointing at the old object.
void DailyPanel::Remap(const platform::ObjectRemap& remap) {
  for (SceneObject** object : {&Fog, &PlayBtn, &FinishBtn, &TodayRing}) {
    if (*object != nullptr) *object = remap(*object);
  }
  for (SceneObject*& day : days) {
    if (day != nullptr) day = remap(day);
  }
  for (Label** label :
       {&dateLbl, &streakLbl, &longestLbl, &statusLbl, &playLbl, &finishLbl, &endsEarlierLbl}) {
    // A label is a component, and remap works on scene objects, so the way leads through the
    // label's owner and back to the Label on the new one. An unset label stays null.
    SceneObject* owner = *label != nullptr ? remap(&(*label)->Object()) : nullptr;
    *label = owner != nullptr ? owner->Get<Label>() : nullptr;
  }
}

// ---- The panel ----------------------------------------------------------------------------

DailyPanel& BuildDailyPanel(platform::Scene& scene, services::Services& services,
                            std::vector<Sprite*>& tinted,
                            std::function<void(const GeneratedLevel&)> onPlay) {
  // The dimming behind the panel; a tap on it closes the panel.
  SceneObject& fog = scene.Create("DailyFog");
  fog.Add<Sprite>("ui", "fog").size = {700, 1400};
  // The collider covers the full dimming, so a tap anywhere on it arrives here.
  fog.Add<platform::BoxCollider>(platform::Vec2{700, 1400});
  // Kept in a reference because the tap action needs the DailyPanel, which is created only further
  // down.
  auto& fogTrigger = fog.Add<platform::EventTrigger>();
  fog.Hide();

  SceneObject& panel = ui::GrowingPanel(scene, "DailyPanel", "panel_tall", {440, 680}, tinted);
  // The button actions below capture this reference, so the component has to live as long as they
  // can be called.
  DailyPanel& daily = panel.Add<DailyPanel>();
  daily.services = &services;
  daily.onPlay = std::move(onPlay);
  daily.Fog = &fog;
  fogTrigger.onTap.push_back([&daily] { daily.Close(); });

  SceneObject& title = ui::LabelObject(panel, "DailyTitle", {0, 285, 0}, 32, {330, 44});
  title.Get<Label>()->text = services.Text("dailyTitle");
  title.Get<Label>()->color = platform::Color::FromHex("FFD34D");
  ui::IconButton(
      panel, "CloseDailyBtn", "btn_close", {185, 297, 0}, [&daily] { daily.Close(); }, 0.6f);
  daily.dateLbl = ui::LabelObject(panel, "DailyDate", {0, 238, 0}, 24, {380, 32}).Get<Label>();
  daily.streakLbl = ui::LabelObject(panel, "DailyStreak", {0, 193, 0}, 24, {390, 32}).Get<Label>();
  daily.longestLbl =
      ui::LabelObject(panel, "DailyLongest", {0, 157, 0}, 22, {390, 30}).Get<Label>();
  daily.longestLbl->color = platform::Color::FromHex("B8C6E8");

  SceneObject& calendar = panel.CreateChild("DailyCalendar");
  for (int i = 0; i < DailyPanel::kDays; ++i) {
    // Column 0 to 6 less 3, times 54, centres the week: x runs from -162 to 162.
    const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) / 2.0f) * kCellStep;
    // Whole-number division gives the row: squares 0 to 6 sit at 93, 7 to 13 at 39, and the last
    // row at -69.
    const float y = kCalendarTop - static_cast<float>(i / kColumns) * kCellStep;
    SceneObject& cell = calendar.CreateChild("Day" + std::to_string(i + 1));
    cell.localPosition = {x, y, 0};
    cell.Add<Sprite>("ui", "day_cell").size = {48, 48};
    ui::LabelObject(cell, "DayNumber", {0, 1, 0}, 20, {40, 30});
    daily.days[static_cast<std::size_t>(i)] = &cell;
  }
  // Today is the last square; its ring is drawn over it.
  SceneObject& ring = daily.days.back()->CreateChild("TodayRing");
  // Four units larger than the square, so the ring stands out by two on each side.
  ring.Add<Sprite>("ui", "day_today").size = {52, 52};
  daily.TodayRing = &ring;

  daily.statusLbl = ui::WrappedLabel(panel, "DailyStatus", {0, -114, 0}, 22, 380, 36).Get<Label>();
  daily.FinishBtn = &ui::TextButton(
      panel, "DailyFinishBtn", "btn_wide_alt", {0, -167, 0}, [&daily] { daily.OnFinish(); },
      &daily.finishLbl);
  Widen(*daily.FinishBtn, daily.finishLbl);
  // Hidden until Fill finds an earlier day's game.
  daily.FinishBtn->Hide();
  daily.PlayBtn = &ui::TextButton(
      panel, "DailyPlayBtn", "btn_wide", {0, -225, 0}, [&daily] { daily.OnPlay(); },
      &daily.playLbl);
  Widen(*daily.PlayBtn, daily.playLbl);
  daily.endsEarlierLbl =
      ui::WrappedLabel(panel, "DailyEndsEarlier", {0, -288, 0}, 18, 380, 40).Get<Label>();
  daily.endsEarlierLbl->color = platform::Color::FromHex("FFB38A");
  daily.endsEarlierLbl->Object().SetActive(false);

  // IsOpen looks for this component, so the panel needs it for more than closing.
  panel.Add<platform::Dismissable>([&daily] { daily.Close(); });
  panel.Hide();
  return daily;
}

}  // namespace sparkhollow::screens
