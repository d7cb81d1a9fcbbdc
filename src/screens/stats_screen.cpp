/*
 * Builds the statistics scene and fills it with the player's numbers. BuildStatsScene lays out the
 * objects and wires the taps, leaving out the words and figures. Start then reads one snapshot
 * into shown, and ShowPacks, ShowDaily and ShowChart copy it onto the objects. The two halves meet
 * only through object names, and a name that is not found is skipped without a report, so a rename
 * has to be made on both sides. A tapped row leaves the choice of pack in the shared journey
 * before the next scene is loaded.
 */
#include "screens/stats_screen.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/calendar.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "ui/widgets.h"

namespace sparkhollow::screens {
namespace {

using platform::Color;
using platform::Label;
using platform::SceneObject;
using platform::Sprite;
using platform::TextAlign;
using platform::Vec2;
using platform::Vec3;

// The rows' size and the progress bar's room in a row.
constexpr Vec2 kRowSize{440, 60};
// Rows are 440 wide around x 0, so their left edge is -220 and the text and bar start 20 inside
// it.
constexpr float kTextLeft = -200;
// The bar runs from -200 to 170, the x at which each row's right-aligned count is placed.
constexpr float kBarWidth = 370;
constexpr float kBarHeight = 7;
// A play's column takes this share of its slot, the fewest mark a little more.
constexpr float kColumnShare = 0.62f;
constexpr float kMarkShare = 0.95f;
constexpr float kMarkHeight = 4;

// Used both by Color::FromHex and inside the inline colour tag that Gold writes: Gold("12") gives
// "[FFD34D]12[-]". A new value has to suit both.
constexpr const char* kGold = "FFD34D";
constexpr const char* kCream = "FFF7E6";
constexpr const char* kCaption = "C9D6F2";

// A number in the screen's gold, inside a line of text.
std::string Gold(const std::string& text) { return std::string("[") + kGold + "]" + text + "[-]"; }

// A best time, or a dash for a pack without one.
std::string Time(const std::optional<int>& seconds) {
  // The test is for a value being present, so a time of zero seconds would still be formatted as a
  // time.
  return seconds ? FormatDuration(*seconds) : "-:--";
}

SceneObject& AlignedLabel(SceneObject& parent, const std::string& name, Vec3 position, float size,
                          Vec2 box, TextAlign align, const char* colour) {
  SceneObject& object = ui::LabelObject(parent, name, position, size, box);
  Label& label = *object.Get<Label>();
  label.align = align;
  label.color = Color::FromHex(colour);
  return object;
}

SceneObject& Picture(SceneObject& parent, const std::string& name, const char* sprite, Vec3 at,
                     Vec2 size) {
  SceneObject& object = parent.CreateChild(name);
  object.localPosition = at;
  object.Add<Sprite>("ui", sprite).size = size;
  return object;
}

// Sizes a sprite and centres it; one with nothing to show is hidden.
void Stretch(SceneObject* object, Vec3 centre, Vec2 size) {
  // Lets callers pass the result of Find directly.
  if (object == nullptr) return;
  // This also switches the object back on when both sides are positive, so a caller that wants it
  // hidden regardless must hide it after this call.
  object->SetActive(size.x > 0 && size.y > 0);
  object->localPosition = centre;
  if (auto* sprite = object->Get<Sprite>()) sprite->size = size;
}

// Does nothing when the parent, the child or its label is missing; the old text then stays.
void SetText(SceneObject* parent, std::string_view child, const std::string& text) {
  if (parent == nullptr) return;
  if (SceneObject* object = parent->Find(child)) {
    if (auto* label = object->Get<Label>()) label->text = text;
  }
}

// The width of one play's slot in the chart.
float SlotWidth() {
  // The room is 202 - (-178) = 380 units, shared equally by the largest number of plays kept, not
  // by the number there are, so columns keep their width while the chart fills up.
  return (StatsScreen::ChartRight - StatsScreen::ChartLeft) /
         static_cast<float>(PlayerStatistics::MaxRecentPlays);
}

// The chart of the last plays: a column for the turns of each, a mark at the fewest, and its
// legend.
void BuildChart(SceneObject& panel) {
  constexpr float foot = StatsScreen::ChartFoot;
  constexpr float height = StatsScreen::ChartHeight;
  constexpr float left = StatsScreen::ChartLeft;
  constexpr float width = StatsScreen::ChartRight - StatsScreen::ChartLeft;
  // Comes to 12, right of the panel's centre, which leaves room on the left for the scale's
  // number.
  constexpr float middle = (StatsScreen::ChartLeft + StatsScreen::ChartRight) / 2;
  // Given no position of its own, so the chart's coordinates are measured from the panel, as the
  // Chart constants are.
  SceneObject& chart = panel.CreateChild("Chart");
  AlignedLabel(chart, "ChartTitle", {kTextLeft, -112, 0}, 16, {400, 22}, TextAlign::Left, kCream);
  // The legend under the chart's foot.
  constexpr float legend = foot - 22;
  Picture(chart, "TurnsSwatch", "chart_turns", {-170, legend, 0}, {8, 16});
  AlignedLabel(chart, "TurnsLegend", {-160, legend, 0}, 14, {105, 20}, TextAlign::Left, kCaption);
  Picture(chart, "ParSwatch", "chart_par", {-45, legend, 0}, {8, 16});
  AlignedLabel(chart, "ParLegend", {-35, legend, 0}, 14, {105, 20}, TextAlign::Left, kCaption);
  Picture(chart, "FewestSwatch", "chart_fewest", {80, legend, 0}, {14, kMarkHeight});
  AlignedLabel(chart, "FewestLegend", {92, legend, 0}, 14, {105, 20}, TextAlign::Left, kCaption);
  // Two units high and centred one below the foot, the line's top edge lies exactly at the foot,
  // where the columns stand.
  Picture(chart, "ChartAxis", "chart_axis", {middle, foot - 1, 0}, {width, 2});
  Picture(chart, "ChartGuide", "chart_axis", {middle, foot + height, 0}, {width, 1})
      .Get<Sprite>()
      ->SetAlpha(0.35f);
  AlignedLabel(chart, "ChartTop", {left - 6, foot + height, 0}, 13, {22, 16}, TextAlign::Right,
               kCaption);
  // Every slot gets its column and mark here, hidden and without size; ShowChart only resizes and
  // shows them, and never creates any. Names count from 1, so slot index 0 there is "ChartBar1".
  for (std::size_t i = 1; i <= PlayerStatistics::MaxRecentPlays; ++i) {
    Picture(chart, ChartBarName(i), "chart_turns", {0, foot, 0}, {0, 0}).Hide();
    Picture(chart, ChartFewestName(i), "chart_fewest", {0, foot, 0}, {0, 0}).Hide();
  }
  SceneObject& empty =
      ui::WrappedLabel(chart, "ChartEmpty", {middle, foot + height / 2, 0}, 18, width - 40, 80);
  empty.Get<Label>()->color = Color::FromHex(kCaption);
}

}  // namespace

// Shared by the builder and ShowPacks; the stem is what tells the rows apart, so two packs must
// not have the same one.
std::string StatsRowName(Pack pack) { return std::string(PackOf(pack).stem) + "StatsRow"; }
std::string ChartBarName(std::size_t play) { return "ChartBar" + std::to_string(play); }
std::string ChartFewestName(std::size_t play) { return "ChartFewest" + std::to_string(play); }

std::string StatsScreen::Text(std::string_view key) const { return services->Text(key); }

void StatsScreen::Start() {
  SetResolution();
  SetTheme();
  platform::Engine& engine = GetEngine();
  // Has to come before the three Show calls, which take their numbers from this snapshot and not
  // from the store.
  shown = PlayerStatistics::Read(services->Store(), services->GetLog(), engine.LocalToday());
  ui::SetLabel(engine, "StatsTitle", Text("statsTitle"));
  ShowPacks();
  ShowDaily();
  ShowChart();
}

void StatsScreen::OnBack() {
  ui::PlayEffect(GetEngine(), "button");
  LoadBehindCover("main");
}

void StatsScreen::OnPack(Pack pack) {
  ui::PlayEffect(GetEngine(), "button");
  const LevelPack& row = PackOf(pack);
  services::Journey& journey = services->journey;
  // As on the level-set screen: a pack of one set has no list of sets to open.
  if (row.sets.size() == 1) {
    // Emptied so that no pack panel from an earlier choice stays in the journey, which outlasts
    // this scene.
    journey.packPanel.clear();
    journey.levelGridSet = row.sets.front();
    LoadBehindCover("levels");
    return;
  }
  // Built from the same stem as the row's name, so a changed stem changes the panel asked for here
  // too.
  journey.packPanel = std::string(row.stem) + "Panel";
  LoadBehindCover("map");
}

// ---- What the screen shows --------------------------------------------------------------------

void StatsScreen::ShowPacks() {
  platform::Engine& engine = GetEngine();
  // The words are the same for each row, so they are looked up once; the leading spaces in the
  // next two keep the three figures apart on one line.
  const std::string inPar = Text("statsInPar") + " ";
  const std::string best = "   " + Text("statsBestTime") + " ";
  const std::string average = "   " + Text("statsAverage") + " ";
  for (const PackStatistics& pack : shown.packs) {
    SceneObject* row = engine.Find(StatsRowName(pack.pack));
    if (row == nullptr) continue;
    SetText(row, "Title", Text(PackTitleKey(PackOf(pack.pack))));
    SetText(row, "Count", std::to_string(pack.solved) + "/" + std::to_string(pack.levels));
    SetText(row, "Detail",
            inPar + Gold(std::to_string(pack.inPar)) + best + Gold(Time(pack.fastest)) + average +
                Gold(Time(pack.average)));
    // A pack without levels counts as 0 and avoids the division; the clamp keeps the fill inside
    // its track should solved exceed levels.
    const float share =
        pack.levels > 0 ? std::clamp(float(pack.solved) / float(pack.levels), 0.0f, 1.0f) : 0;
    // With 30 of 120 solved the share is 0.25 and the width 92.5. The centre is then -200 + 46.25
    // = -153.75, which holds the left edge at -200 while the bar grows to the right. At 0 solved,
    // Stretch hides the fill.
    const float width = kBarWidth * share;
    SceneObject* track = row->Find("BarTrack");
    // The height is taken from the track, so moving the track in the builder moves the fill with
    // it.
    const float y = track != nullptr ? track->localPosition.y : 0;
    Stretch(row->Find("BarFill"), {kTextLeft + width / 2, y, 0}, {width, kBarHeight});
  }
}

void StatsScreen::ShowDaily() {
  SceneObject* daily = GetEngine().Find("DailyStats");
  if (daily == nullptr) return;
  SetText(daily, "StreakValue", std::to_string(shown.daily.current));
  SetText(daily, "LongestValue", std::to_string(shown.daily.longest));
  SetText(daily, "DaysValue", std::to_string(shown.daily.days));
  SetText(daily, "StreakCaption", Text("statsStreak"));
  SetText(daily, "LongestCaption", Text("statsLongest"));
  SetText(daily, "DaysCaption", Text("statsDays"));
}

void StatsScreen::ShowChart() {
  SceneObject* chart = GetEngine().Find("Chart");
  if (chart == nullptr) return;
  SetText(chart, "ChartTitle", Text("statsChart"));
  SetText(chart, "TurnsLegend", Text("statsTurns"));
  SetText(chart, "ParLegend", Text("statsParLegend"));
  SetText(chart, "FewestLegend", Text("statsFewest"));
  SetText(chart, "ChartEmpty", Text("statsEmpty"));
  const std::vector<RecentPlay>& plays = shown.recent;
  if (SceneObject* empty = chart->Find("ChartEmpty")) empty->SetActive(plays.empty());

  // The tallest column or mark fills the chart's height; the scale's top says what that is.
  int top = 1;
  // Starting from 1 keeps the division below valid with no plays or only zeros. The fewest counts
  // are included so that a mark cannot rise above the chart either.
  for (const RecentPlay& play : plays) top = std::max({top, play.turns, play.fewest.value_or(0)});
  // With a top of 30 a turn is 5 units: a play of 12 turns gives a column 60 high, centred at -292
  // + 30 = -262, and a fewest of 10 puts its mark at -242.
  const float unit = ChartHeight / static_cast<float>(top);
  SetText(chart, "ChartTop", plays.empty() ? "" : std::to_string(top));
  if (SceneObject* guide = chart->Find("ChartGuide")) guide->SetActive(!plays.empty());

  const float slot = SlotWidth();
  for (std::size_t i = 0; i < PlayerStatistics::MaxRecentPlays; ++i) {
    SceneObject* bar = chart->Find(ChartBarName(i + 1));
    SceneObject* mark = chart->Find(ChartFewestName(i + 1));
    if (bar == nullptr || mark == nullptr) continue;
    // Plays fill the slots from the left; slots left over are hidden.
    if (i >= plays.size()) {
      bar->Hide();
      mark->Hide();
      continue;
    }
    const RecentPlay& play = plays[i];
    // The added half puts the column in the middle of its slot rather than on its left edge.
    const float x = ChartLeft + slot * (static_cast<float>(i) + 0.5f);
    const float height = unit * static_cast<float>(play.turns);
    Stretch(bar, {x, ChartFoot + height / 2, 0}, {slot * kColumnShare, height});
    // A play in par stands gold, one that took more turns blue.
    if (auto* sprite = bar->Get<Sprite>())
      sprite->spriteName = play.InPar() ? "chart_par" : "chart_turns";
    // An absent fewest is placed at the foot for the moment. The mark's size is never zero, so
    // Stretch always shows it, and the hiding below must come after.
    Stretch(mark, {x, ChartFoot + unit * static_cast<float>(play.fewest.value_or(0)), 0},
            {slot * kMarkShare, kMarkHeight});
    // A play whose fewest is not proven has no mark.
    if (!play.fewest) mark->Hide();
  }
}

// ---- The scene --------------------------------------------------------------------------------

void BuildStatsScene(platform::Scene& scene, services::Services& services) {
  scene.Create("Camera").Add<platform::Camera>();
  StatsScreen& stats = scene.Create("Stats").Add<StatsScreen>();
  // Set before the scene runs, because Start and Text use the pointer without a check.
  stats.services = &services;

  SceneObject& main = ui::MainPanel(scene, stats.Theme1, stats.Theme2);
  stats.MainPanel = &main;
  SceneObject& top = main.CreateChild("TopPanel");
  SceneObject& title = ui::LabelObject(top, "StatsTitle", {0, 405, 0}, 38, {440, 50});
  title.Get<Label>()->color = Color::FromHex(kGold);

  SceneObject& panel = main.CreateChild("StatsPanel");
  panel.localPosition = {0, 28, 0};
  auto& face = panel.Add<Sprite>("ui", "panel_tall");
  face.size = {470, 690};
  stats.ThemeBgs.push_back(&face);

  // A row for each pack: its title and solved count, its progress bar, its par and times.
  const std::span<const LevelPack> packs = AllPacks();
  // Five packs or fewer stand 66 apart; six stand 330 / 6 = 55 apart, so that a longer list stays
  // above the daily figures.
  const float pitch =
      std::min(66.0f, 330.0f / static_cast<float>(std::max<std::size_t>(1, packs.size())));
  for (std::size_t i = 0; i < packs.size(); ++i) {
    const Pack pack = packs[i].value;
    SceneObject& row = panel.CreateChild(StatsRowName(pack));
    row.localPosition = {0, 298 - pitch * static_cast<float>(i), 0};
    row.Add<Sprite>("ui", "stats_row").size = kRowSize;
    row.Add<platform::BoxCollider>(kRowSize);
    // The pack is captured by value because it changes with each turn of the loop; the controller
    // is captured by reference and has to live as long as the row.
    row.Add<platform::EventTrigger>().onTap.push_back([&stats, pack] { stats.OnPack(pack); });
    AlignedLabel(row, "Title", {kTextLeft, 13, 0}, 19, {250, 24}, TextAlign::Left, kCream);
    AlignedLabel(row, "Count", {170, 13, 0}, 19, {110, 24}, TextAlign::Right, kGold);
    Picture(row, "BarTrack", "stats_track", {kTextLeft + kBarWidth / 2, -3, 0},
            {kBarWidth, kBarHeight});
    // Starts hidden with no width; ShowPacks gives it its size once the numbers are read.
    Picture(row, "BarFill", "stats_fill", {kTextLeft, -3, 0}, {0, kBarHeight}).Hide();
    AlignedLabel(row, "Detail", {kTextLeft, -18, 0}, 14, {kBarWidth, 18}, TextAlign::Left,
                 kCaption);
  }

  // The daily puzzle: the streak standing, the longest, and the days solved.
  SceneObject& daily = panel.CreateChild("DailyStats");
  daily.localPosition = {0, -45, 0};
  // Each prefix makes two names, such as "StreakValue" and "StreakCaption", which ShowDaily looks
  // up in full.
  const char* const names[] = {"Streak", "Longest", "Days"};
  for (int i = 0; i < 3; ++i) {
    // Gives -145, 0 and 145; with boxes 140 wide, neighbours stay 5 apart.
    const float x = -145.0f + 145.0f * static_cast<float>(i);
    AlignedLabel(daily, std::string(names[i]) + "Value", {x, 18, 0}, 30, {140, 36},
                 TextAlign::Center, kGold);
    SceneObject& caption =
        ui::WrappedLabel(daily, std::string(names[i]) + "Caption", {x, -17, 0}, 15, 140, 36);
    caption.Get<Label>()->color = Color::FromHex(kCaption);
    caption.Get<Label>()->lineSpacing = 1.05f;
  }

  BuildChart(panel);

  ui::IconButton(main, "BackBtn", "btn_back", {-180, -362, 0}, [&stats] { stats.OnBack(); });

  stats.LoadingPanel = &ui::LoadingCover(scene);
}

}  // namespace sparkhollow::screens
