/*
 * Builds the leaderboard and achievements views as objects in the current scene and takes them
 * away again. Both start by closing whichever view is open, then get the same frame of dimming,
 * panel, tabs and close button, and then their own contents. A view is found again by its object
 * name, so no pointer to it is kept here. The tabs go back to the game services client instead of
 * switching the view themselves. The achievements view makes a fixed set of lines once, and
 * turning a page only fills them with other rows.
 */
#include "services/game_services_panels.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "platform/engine/box_collider.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/scene.h"
#include "services/achievements.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::services {

namespace {

using platform::Color;
using platform::Label;
using platform::SceneObject;
using platform::Sprite;
using platform::TextAlign;
using platform::Vec2;
using platform::Vec3;

constexpr const char* kGold = "FFD34D";
constexpr const char* kPale = "B8C4D9";
constexpr const char* kDarkText = "1E2B4D";

// The panel's size and where its parts stand.
constexpr Vec2 kPanelSize{470, 800};
// Heights fall down the panel: the tabs stand at 358, the first achievement row at 245 and the
// page buttons at -330.
constexpr float kTabsY = 358;
constexpr float kLeaderboardTabX = -120;
constexpr float kAchievementsTabX = 80;
constexpr Vec2 kTabSize{190, 56};
constexpr Vec3 kClosePosition{205, 362, 0};
constexpr float kFirstRowY = 245;
// Row i stands at 245 - 95 * i, so the second is at 150 and the third at 55.
constexpr float kRowStep = 95;
constexpr float kPageNavY = -330;

// The day of a "YYYY-MM-DD HH:MM" time.
std::string Day(const std::string& time) { return time.substr(0, 10); }

// The label belongs to the new child object, so the returned reference holds only as long as that
// object does.
Label& AddLabel(SceneObject& parent, const std::string& name, Vec3 position, float size, Vec2 box,
                TextAlign align = TextAlign::Center) {
  Label& label = *ui::LabelObject(parent, name, position, size, box).Get<Label>();
  label.align = align;
  return label;
}

// A tab of the panel's top: bright for the view shown, dark for the other, which opens it.
void Tab(SceneObject& panel, const std::string& name, float x, const std::string& text, bool on,
         std::function<void()> open) {
  SceneObject& tab = panel.CreateChild(name);
  tab.localPosition = {x, kTabsY, 0};
  tab.Add<Sprite>("ui", on ? "tab_on" : "tab_off").size = kTabSize;
  Label& label = AddLabel(tab, "Label", {0, -2, 0}, 22, {kTabSize.x - 24, kTabSize.y - 14});
  label.text = text;
  // The tab of the open view returns before it gets a collider and a trigger, so tapping it does
  // nothing and `open` is dropped.
  if (on) {
    label.color = Color::FromHex(kDarkText);
    return;
  }
  tab.Add<platform::BoxCollider>(kTabSize);
  tab.Add<platform::EventTrigger>().onTap.push_back(std::move(open));
}

}  // namespace

// ---- AchievementPages -------------------------------------------------------------------------

int AchievementPages::PageCount() const {
  // With no lines a page counts as one row, which keeps the division below from dividing by zero.
  const int perPage = std::max<int>(1, static_cast<int>(lines.size()));
  // Rounds up: 9 rows on 4 lines give (9 + 3) / 4 = 3 pages. An empty list still has one page, so
  // the label reads "1 / 1".
  return std::max(1, (static_cast<int>(rows.size()) + perPage - 1) / perPage);
}

void AchievementPages::ShowPage(int page) {
  // A page out of range becomes the nearest one, so the callers can pass the current page plus or
  // minus one unchecked.
  page_ = std::clamp(page, 0, PageCount() - 1);
  const std::size_t first = static_cast<std::size_t>(page_) * lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // The last page may be part full: with 9 rows and 4 lines, page index 2 starts at row 8, so
    // the first line is filled and the other three are hidden.
    if (first + i >= rows.size()) {
      line.object->Hide();
      continue;
    }
    const Row& row = rows[first + i];
    // The line may have been hidden by a shorter page, so it is shown again before it is filled.
    line.object->Show();
    line.icon->spriteName = row.unlocked ? "star" : "lock";
    line.name->text = row.name;
    line.name->color = Color::FromHex(row.unlocked ? kGold : kPale);
    line.about->text = row.about;
    line.about->color = Color::FromHex(row.unlocked ? "E6ECF5" : kPale);
    line.state->text = row.state;
    line.state->color = Color::FromHex(row.unlocked ? kGold : kPale);
  }
  // The label and both buttons are optional; a null one is skipped.
  if (pageLabel != nullptr)
    pageLabel->text = std::to_string(page_ + 1) + " / " + std::to_string(PageCount());
  // Pages count from 0 here and from 1 in the label. At either end the button that would lead past
  // it is switched off.
  if (previous != nullptr) previous->SetActive(page_ > 0);
  if (next != nullptr) next->SetActive(page_ + 1 < PageCount());
}

// ---- GameServicesPanels -----------------------------------------------------------------------

namespace {

// The frame both views share: the dimmed screen, the panel, the two tabs and the close button.
// The panel object goes into `panel`.
SceneObject& Frame(platform::Engine& engine, const Services& services,
                   platform::GameServices& client, GameServicesPanels& panels, bool leaderboard,
                   SceneObject*& panel) {
  // Close looks for exactly these two names among the scene root's children, so a view made under
  // another name would stay open.
  SceneObject& view = engine.CurrentScene().Create(std::string(
      leaderboard ? GameServicesPanels::LeaderboardName : GameServicesPanels::AchievementsName));
  // Shared by the dismissal and the close button, so both sound and act alike. It holds references
  // to the panels and the engine, which must therefore outlive the view.
  const auto close = [&panels, &engine] {
    ui::PlayEffect(engine, "button");
    panels.Close();
  };
  view.Add<platform::Dismissable>(close);
  // The dimming keeps every tap and the keyboard's focus away from the scene below.
  SceneObject& fog = view.CreateChild("Fog");
  fog.Add<Sprite>("ui", "fog").size = {700, 1400};
  fog.Add<platform::BoxCollider>(Vec2{700, 1400});
  panel = &view.CreateChild("Panel");
  panel->Add<Sprite>("ui", "panel_tall").size = kPanelSize;
  panel->Add<platform::BoxCollider>(kPanelSize);
  // The callback keeps its own copy of the id, because it runs long after this function has
  // returned.
  const std::string leaderboardId = services.Ids().leaderboard_energy;
  Tab(*panel, "LeaderboardTab", kLeaderboardTabX, services.Text("leaderboardTitle"), leaderboard,
      [&engine, &client, leaderboardId] {
        ui::PlayEffect(engine, "button");
        client.ShowLeaderboard(leaderboardId);
      });
  Tab(*panel, "AchievementsTab", kAchievementsTabX, services.Text("achievementsTitle"),
      !leaderboard, [&engine, &client] {
        ui::PlayEffect(engine, "button");
        client.ShowAchievements();
      });
  SceneObject& closeButton =
      ui::IconButton(*panel, "CloseBtn", "btn_close", kClosePosition, close, 0.75f);
  // Moves the focus off whatever held it in the scene below and onto a control of this view.
  engine.Focus().SetFocus(&closeButton);
  return view;
}

}  // namespace

bool GameServicesPanels::Close() {
  bool closed = false;
  for (const auto& child : engine_.CurrentScene().Root().Children()) {
    SceneObject& view = *child;
    // A destroyed view stays among the children until the end of the frame. Skipping it keeps a
    // second Close in that frame from reporting it as closed again, and keeps a new view of the
    // same name apart from the old one.
    if (view.PendingDestroy() ||
        (view.Name() != LeaderboardName && view.Name() != AchievementsName))
      continue;
    // Gone from the screen at once; the objects themselves go at the end of the frame.
    view.Hide();
    view.Destroy();
    closed = true;
  }
  return closed;
}

void GameServicesPanels::ShowLeaderboard(std::string_view leaderboardId,
                                         const std::vector<platform::Score>& scores,
                                         const std::optional<platform::Score>& playerBest) {
  (void)leaderboardId;  // The game has one leaderboard: the total score.
  // Both tabs and repeated calls lead here, so any open view goes first and two never lie on top
  // of each other.
  Close();
  SceneObject* panel = nullptr;
  SceneObject& view = Frame(engine_, services_, client_, *this, true, panel);

  // The player's best and its day, or how to get one.
  AddLabel(*panel, "BestCaption", {0, 270, 0}, 26, {420, 36}).text = services_.Text("yourBest");
  if (playerBest) {
    Label& value = AddLabel(*panel, "BestScore", {0, 205, 0}, 56, {420, 70});
    value.text = std::to_string(playerBest->value);
    value.color = Color::FromHex(kGold);
    Label& day = AddLabel(*panel, "BestDate", {0, 150, 0}, 22, {420, 30});
    // Only the first ten characters are shown: "2025-12-22 10:40" becomes "2025-12-22".
    day.text = Day(playerBest->date);
    day.color = Color::FromHex(kPale);
  } else {
    Label& none = *ui::WrappedLabel(*panel, "NoScore", {0, 190, 0}, 24, 380, 90).Get<Label>();
    none.text = services_.Text("noScoreYet");
    none.color = Color::FromHex(kPale);
  }

  // The top of the leaderboard, the player's own row in gold.
  const std::string player = playerBest ? playerBest->player : std::string();
  // A short list makes fewer rows and leaves the rest of the space empty; a longer one is cut at
  // ScoreRows. The scores are shown in the order given, with the rank taken from the position.
  const int shown = std::min<int>(ScoreRows, static_cast<int>(scores.size()));
  for (int i = 0; i < shown; ++i) {
    const platform::Score& score = scores[static_cast<std::size_t>(i)];
    const std::string suffix = std::to_string(i + 1);
    SceneObject& row = panel->CreateChild("ScoreRow" + suffix);
    // The rows go down in steps of 52: 70, 18, -34 and so on.
    row.localPosition = {0, 70 - 52.0f * static_cast<float>(i), 0};
    // Rows are matched by player name, so several scores of the same player all turn gold.
    const Color color = Color::FromHex(score.player == player ? kGold : "FFFFFF");
    Label& rank = AddLabel(row, "Rank" + suffix, {-190, 0, 0}, 22, {40, 30}, TextAlign::Left);
    rank.text = suffix + ".";
    rank.color = color;
    Label& name = AddLabel(row, "Player" + suffix, {-150, 0, 0}, 22, {220, 30}, TextAlign::Left);
    name.text = score.player;
    name.color = color;
    Label& value = AddLabel(row, "Value" + suffix, {200, 0, 0}, 22, {120, 30}, TextAlign::Right);
    value.text = std::to_string(score.value);
    value.color = color;
  }
  ui::ThemePictures(engine_, view);
}

void GameServicesPanels::ShowAchievements(
    const std::vector<platform::AchievementProgress>& reported) {
  Close();
  SceneObject* panel = nullptr;
  SceneObject& view = Frame(engine_, services_, client_, *this, false, panel);
  // Lives on the view itself, so it goes together with the page buttons, whose callbacks hold a
  // reference to it.
  auto& pages = view.Add<AchievementPages>();

  // Every achievement of the game, with what the services know of it; the unlocked ones lead.
  std::vector<AchievementPages::Row> unlocked, locked;
  for (const Achievement& achievement : AchievementTable()) {
    const std::string_view id = GameServicesId(services_.Ids(), achievement.IdName);
    const auto record =
        std::find_if(reported.begin(), reported.end(),
                     [id](const platform::AchievementProgress& p) { return p.id == id; });
    // An achievement the services did not report counts as locked, so the list stays complete even
    // when `reported` is empty.
    const bool done = record != reported.end() && record->Unlocked();
    // A text key is the achievement's key with a small first letter.
    std::string key(achievement.Key);
    // Works only for a key that starts with a capital from A to Z: "AchMoney" gives the text keys
    // "achMoney" and "achMoneyAbout".
    key[0] = static_cast<char>(key[0] - 'A' + 'a');
    AchievementPages::Row row{services_.Text(key), services_.Text(key + "About"), done,
                              done ? Day(record->unlocked) : services_.Text("achLocked")};
    (done ? unlocked : locked).push_back(std::move(row));
  }
  // Two lists joined end to end keep the table's order within the unlocked and within the locked
  // rows.
  pages.rows = std::move(unlocked);
  pages.rows.insert(pages.rows.end(), locked.begin(), locked.end());

  const int total = static_cast<int>(pages.rows.size());
  const int earned = static_cast<int>(std::count_if(pages.rows.begin(), pages.rows.end(),
                                                    [](const auto& r) { return r.unlocked; }));
  Label& count = AddLabel(*panel, "AchCount", {0, 300, 0}, 24, {420, 32});
  count.text = std::to_string(earned) + " / " + std::to_string(total);
  count.color = Color::FromHex(kGold);

  // These lines are made once and serve every page. Each keeps pointers to parts owned by its row
  // object, and ShowPage sets their texts, colours and icon.
  for (int i = 0; i < RowsPerPage; ++i) {
    const std::string suffix = std::to_string(i + 1);
    SceneObject& row = panel->CreateChild("AchRow" + suffix);
    row.localPosition = {0, kFirstRowY - kRowStep * static_cast<float>(i), 0};
    AchievementPages::Line line;
    line.object = &row;
    SceneObject& icon = row.CreateChild("AchIcon" + suffix);
    icon.localPosition = {-195, 10, 0};
    line.icon = &icon.Add<Sprite>("ui", "lock");
    line.icon->size = {34, 34};
    line.name = &AddLabel(row, "AchName" + suffix, {-165, 20, 0}, 22, {255, 30}, TextAlign::Left);
    line.state = &AddLabel(row, "AchState" + suffix, {210, 20, 0}, 17, {115, 24}, TextAlign::Right);
    line.about =
        &AddLabel(row, "AchAbout" + suffix, {-165, -16, 0}, 17, {375, 44}, TextAlign::Left);
    line.about->wrapWidth = 375;
    line.about->lineSpacing = 1.1f;
    pages.lines.push_back(line);
  }

  pages.pageLabel = &AddLabel(*panel, "AchPage", {0, kPageNavY, 0}, 22, {120, 30});
  pages.previous = &ui::IconButton(
      *panel, "PrevPageBtn", "arrow_left", {-150, kPageNavY, 0},
      [&pages, this] {
        ui::PlayEffect(engine_, "swipe");
        pages.ShowPage(pages.Page() - 1);
      },
      0.8f);
  pages.next = &ui::IconButton(
      *panel, "NextPageBtn", "arrow_right", {150, kPageNavY, 0},
      [&pages, this] {
        ui::PlayEffect(engine_, "swipe");
        pages.ShowPage(pages.Page() + 1);
      },
      0.8f);
  // Comes after the rows, lines, label and buttons are in place, since it reads them all; until
  // then the lines hold no texts.
  pages.ShowPage(0);
  ui::ThemePictures(engine_, view);
}

}  // namespace sparkhollow::services
