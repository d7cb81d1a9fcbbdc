/*
 * Builds and runs the menu panel where the player picks a rule and a board size for endless play.
 * Build makes the buttons and labels once, and Start then supplies the services, draws a fresh
 * seed and restores the stored choice. The whole choice lives in one value, chosen_; rule and size
 * buttons both turn a tap into a new set, and ShowChoice redraws everything from it. Play asks for
 * the level with the same set and seed ShowChoice used, then hands it to the game scene. Build
 * must run before the other calls that reach the map.
 */
#include "screens/endless_panel.h"

#include <algorithm>
#include <utility>

#include "board/generated_level.h"
#include "board/portable_random.h"
#include "game/generated_play.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_trigger.h"
#include "screens/map.h"
#include "state/preference_keys.h"
#include "ui/widgets.h"

namespace sparkhollow::screens {
namespace {

using platform::Label;
using platform::SceneObject;
using platform::Sprite;

const platform::Color kGold = platform::Color::FromHex("FFD34D");
const platform::Color kDarkWords = platform::Color::FromHex("1E2B4D");
const platform::Color kLightWords = platform::Color::FromHex("FFFFFF");

// The bright face marks the chosen button, the dark face the others.
constexpr const char* kChosenFace = "btn_wide";
constexpr const char* kOtherFace = "btn_wide_alt";

// ---- Layout: the title, the rules, the sizes, the counter and Play, top to bottom ------------
constexpr float kTitleY = 230;
constexpr float kRuleHeadingY = 168;
constexpr float kRuleY = 118;
constexpr float kSizeHeadingY = 52;
constexpr float kSizeY = 2;
constexpr float kSolvedY = -72;
constexpr float kPlayY = -160;
constexpr platform::Vec2 kRuleFace{94, 58};
constexpr float kRuleStep = 97;
constexpr platform::Vec2 kSizeFace{128, 62};
constexpr float kSizeStep = 142;
constexpr platform::Vec2 kPlayFace{260, 78};
constexpr float kRowWidth = 490;  // a row of rule or size buttons never grows wider

// The size buttons share the row like the rules: as many as the rule with the most sizes has.
float SizeStep() {
  // With three slots the row allows 490 / 3 = 163.3, so the step stays 142; with four it shrinks
  // to 122.5.
  return std::min(kSizeStep, kRowWidth / static_cast<float>(EndlessPanel::SizeSlots()));
}

// Taking 14 off the step keeps a gap between neighbours: a step of 122.5 gives a face 108.5 wide,
// while a step of 142 leaves the full 128.
platform::Vec2 SizeFace() { return {std::min(kSizeFace.x, SizeStep() - 14), kSizeFace.y}; }

// A button of a face and a label that fits inside it.
SceneObject& FaceButton(SceneObject& parent, const std::string& name, platform::Vec3 position,
                        platform::Vec2 face, float textSize, std::function<void()> tap) {
  SceneObject& button = parent.CreateChild(name);
  button.localPosition = position;
  button.Add<Sprite>("ui", kOtherFace).size = face;
  // The tap area has the size of the drawn face, so narrowing a face narrows its target too.
  button.Add<platform::BoxCollider>(face);
  button.Add<platform::EventTrigger>().onTap.push_back(std::move(tap));
  // The child must be called "Label": ShowChosen, SetWords and Build find the words by that name.
  Label* words = ui::LabelObject(button, "Label", {0, 0, 0}, textSize, {face.x - 10, face.y - 16})
                     .Get<Label>();
  words->color = kLightWords;
  return button;
}

// Swaps face and text colour together, so the words stay readable on either face. A null button,
// or one lacking a sprite or label, is skipped.
void ShowChosen(SceneObject* button, bool chosen) {
  if (button == nullptr) return;
  if (auto* face = button->Get<Sprite>()) face->spriteName = chosen ? kChosenFace : kOtherFace;
  if (SceneObject* words = button->Find("Label")) {
    if (auto* label = words->Get<Label>()) label->color = chosen ? kDarkWords : kLightWords;
  }
}

void SetWords(SceneObject* button, const std::string& text) {
  SceneObject* words = button != nullptr ? button->Find("Label") : nullptr;
  if (auto* label = words != nullptr ? words->Get<Label>() : nullptr) label->text = text;
}

// The texts of the rules' buttons.
std::string RuleTextKey(PackRule rule) {
  switch (rule) {
    case PackRule::Classic:
      return "endlessRuleClassic";
    case PackRule::Wrapping:
      return "endlessRuleWrapping";
    case PackRule::Invisible:
      return "endlessRuleInvisible";
    case PackRule::Greedy:
      return "endlessRuleGreedy";
    case PackRule::Kids:
      return "endlessRuleKids";
  }
  // Reached only by a value outside the enumeration; it keeps the function returning a usable key.
  return "endlessRuleClassic";
}

// Relies on every key from RuleTextKey starting with the 11 characters of "endlessRule". The
// result also goes into the button's object name, so changing a text key renames the button.
std::string RuleName(PackRule rule) {
  // The name of the rule's button, from the key of its text: "endlessRuleGreedy" makes "Greedy".
  return RuleTextKey(rule).substr(std::string_view("endlessRule").size());
}

std::string SizeText(Difficulties set) {
  const std::string size = std::to_string(LevelSetOf(set).boardSize);
  return size + "x" + size;
}

}  // namespace

std::string EndlessPanel::RuleButtonName(PackRule rule) {
  return "EndlessRule" + RuleName(rule) + "Btn";
}

// Slots count from 0 but names from 1: slot 0 is "EndlessSize1Btn".
std::string EndlessPanel::SizeButtonName(int slot) {
  return "EndlessSize" + std::to_string(slot + 1) + "Btn";
}

// Lists each rule once, in the order the packs first use it. Build, Start and ShowChoice match
// this list to ruleButtons_ by index, so the order must stay the same between calls.
std::vector<PackRule> EndlessPanel::Rules() {
  std::vector<PackRule> rules;
  for (const LevelPack& pack : AllPacks()) {
    if (std::ranges::find(rules, pack.rule) == rules.end()) rules.push_back(pack.rule);
  }
  return rules;
}

// The largest number of sets under one rule, so the buttons made once in Build suffice whichever
// rule is chosen.
std::size_t EndlessPanel::SizeSlots() {
  std::size_t most = 0;
  for (const PackRule rule : Rules()) most = std::max(most, SetsOfRule(rule).size());
  return most;
}

// Sorted from the smallest board up, with sets of equal size left in the order of AllLevelSets. A
// size button's slot is an index into this list, and ChooseRule takes its front as the smallest
// board.
std::vector<Difficulties> EndlessPanel::SetsOfRule(PackRule rule) {
  std::vector<Difficulties> sets;
  for (const LevelSet& set : AllLevelSets()) {
    if (RuleOf(set.value) == rule) sets.push_back(set.value);
  }
  std::ranges::stable_sort(sets, {}, [](Difficulties set) { return LevelSetOf(set).boardSize; });
  return sets;
}

// ---- Building --------------------------------------------------------------------------------

void EndlessPanel::Build(SceneObject& main, Map& map) {
  map_ = &map;
  SceneObject& panel = main.CreateChild(kPanelName);
  panel_ = &panel;
  ui::LabelObject(panel, std::string(kPanelName) + "Title", {0, kTitleY, 0}, 32, {460, 44})
      .Get<Label>()
      ->color = kGold;
  ui::LabelObject(panel, "EndlessRuleHeading", {0, kRuleHeadingY, 0}, 22, {460, 30});
  const std::vector<PackRule> rules = Rules();
  ruleButtons_.assign(rules.size(), nullptr);
  // The rules share the row: more of them make each button narrower.
  const float ruleStep = std::min(kRuleStep, kRowWidth / static_cast<float>(rules.size()));
  // Five rules give a step of 97 (490 / 5 = 98 is above the limit) and a face 91 wide, which
  // leaves a gap of 6.
  const platform::Vec2 ruleFace{std::min(kRuleFace.x, ruleStep - 6), kRuleFace.y};
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const PackRule rule = rules[i];
    // Centres the row on x = 0: with five rules and a step of 97 the buttons stand at -194, -97,
    // 0, 97 and 194.
    const float x = ruleStep * (static_cast<float>(i) - (static_cast<float>(rules.size()) - 1) / 2);
    ruleButtons_[i] = &FaceButton(panel, RuleButtonName(rule), {x, kRuleY, 0}, ruleFace, 17,
                                  [this, rule] { ChooseRule(rule); });
  }
  ui::LabelObject(panel, "EndlessSizeHeading", {0, kSizeHeadingY, 0}, 22, {460, 30});
  sizeButtons_.assign(SizeSlots(), nullptr);
  for (std::size_t slot = 0; slot < sizeButtons_.size(); ++slot) {
    const int index = static_cast<int>(slot);
    // The tap carries the slot, not a set, because the set behind a slot changes with the rule.
    // All start at x = 0; ShowChoice places them.
    sizeButtons_[slot] = &FaceButton(panel, SizeButtonName(index), {0, kSizeY, 0}, SizeFace(), 26,
                                     [this, index] { ChooseSize(index); });
  }
  solved_ =
      ui::LabelObject(panel, "EndlessSolvedLabel", {0, kSolvedY, 0}, 26, {460, 36}).Get<Label>();
  solved_->color = kGold;
  SceneObject& play =
      FaceButton(panel, kPlayName, {0, kPlayY, 0}, kPlayFace, 30, [this] { Play(); });
  // Play wears the bright face permanently; ShowChoice changes only its words.
  ShowChosen(&play, true);
  play_ = play.Find("Label")->Get<Label>();
  panel.Hide();
}

void EndlessPanel::Remap(const platform::ObjectRemap& remap) {
  panel_ = remap(panel_);
  for (SceneObject*& button : ruleButtons_) button = remap(button);
  for (SceneObject*& button : sizeButtons_) button = remap(button);
  // Labels are components, so each is found again through the remapped object that owns it; an
  // object that maps to null leaves the label null.
  for (Label** label : {&solved_, &play_}) {
    SceneObject* owner = *label != nullptr ? remap(&(*label)->Object()) : nullptr;
    *label = owner != nullptr ? owner->Get<Label>() : nullptr;
  }
}

// ---- Showing ---------------------------------------------------------------------------------

void EndlessPanel::Start(services::Services& services, bool open) {
  services_ = &services;
  platform::Engine& engine = map_->GetEngine();
  // The clock seeds the generator, and two 32-bit draws are joined and reduced below 10^15, so the
  // seed has at most 15 decimal digits. It stays fixed until the next Start, so looking through
  // the choices does not change the board a set would open.
  PortableRandom seeds(static_cast<std::uint64_t>(engine.Now().time_since_epoch().count()));
  freshSeed_ = (static_cast<std::uint64_t>(seeds.NextU32()) << 32 | seeds.NextU32()) %
               1'000'000'000'000'000ULL;
  ui::SetLabel(engine, std::string(kCardName) + "Title", services.Text("endlessPackage"));
  ui::SetLabel(engine, "EndlessPackRule", services.Text("ruleEndless"));
  ui::SetLabel(engine, "EndlessPackProgress",
               services.Text("endlessSolved") + " " + std::to_string(SolvedInAll(services)));
  ui::SetLabel(engine, std::string(kPanelName) + "Title", services.Text("endlessPackage"));
  ui::SetLabel(engine, "EndlessRuleHeading", services.Text("endlessRule"));
  ui::SetLabel(engine, "EndlessSizeHeading", services.Text("endlessSize"));
  const std::vector<PackRule> rules = Rules();
  for (std::size_t i = 0; i < rules.size() && i < ruleButtons_.size(); ++i)
    SetWords(ruleButtons_[i], services.Text(RuleTextKey(rules[i])));
  const std::int32_t stored =
      state::Get(services.Store(), state::Keys::EndlessSet, engine.GetLog());
  // A stored number that matches no set falls back to Easy.
  chosen_ = DifficultiesFromValue(stored).value_or(Difficulties::Easy);
  if (panel_ != nullptr) panel_->SetActive(open);
  // Focus moves to Play only when the panel opens at once; otherwise Open does it later.
  if (open && panel_ != nullptr) engine.Focus().SetFocus(panel_->Find(kPlayName));
  ShowChoice();
}

void EndlessPanel::Open() {
  if (panel_ == nullptr) return;
  panel_->Show();
  map_->GetEngine().Focus().SetFocus(panel_->Find(kPlayName));
}

void EndlessPanel::Hide() {
  if (panel_ != nullptr) panel_->Hide();
}

bool EndlessPanel::IsOpen() const { return panel_ != nullptr && panel_->ActiveSelf(); }

// Redraws the buttons, count and Play text from chosen_, so it must run after each change of it.
// Before Start has given the services, only the buttons are updated.
void EndlessPanel::ShowChoice() {
  const PackRule rule = RuleOf(chosen_);
  const std::vector<PackRule> rules = Rules();
  for (std::size_t i = 0; i < rules.size() && i < ruleButtons_.size(); ++i)
    ShowChosen(ruleButtons_[i], rules[i] == rule);
  const std::vector<Difficulties> sets = SetsOfRule(rule);
  for (std::size_t slot = 0; slot < sizeButtons_.size(); ++slot) {
    SceneObject* button = sizeButtons_[slot];
    if (button == nullptr) continue;
    // A rule of fewer sizes (Kids has one) shows fewer buttons, centred.
    button->SetActive(slot < sets.size());
    if (slot >= sets.size()) continue;
    // Centres the visible buttons: two sizes get offsets -0.5 and 0.5, which at a step of 142 is x
    // = -71 and 71. The step comes from the slot count, so spacing is equal under every rule.
    const float offset = static_cast<float>(slot) - (static_cast<float>(sets.size()) - 1) / 2;
    button->localPosition.x = SizeStep() * offset;
    SetWords(button, SizeText(sets[slot]));
    ShowChosen(button, sets[slot] == chosen_);
  }
  if (services_ == nullptr) return;
  platform::PreferenceStore& store = services_->Store();
  platform::Log& log = services_->GetLog();
  const std::int32_t solved =
      state::Get(store, state::Keys::EndlessSolved(DifficultiesName(chosen_)), log);
  if (solved_ != nullptr)
    solved_->text = services_->Text("endlessSolved") + " " + std::to_string(solved);
  const GeneratedLevel next = game::EndlessLevelToPlay(store, chosen_, freshSeed_);
  // A seed other than the fresh one means the level came from a game already begun, so the button
  // offers to continue it.
  const bool continuing = next.seed != freshSeed_;
  if (play_ != nullptr)
    play_->text = services_->Text(continuing ? "endlessContinue" : "endlessPlay");
  // The board is made while the player looks at the choice.
  services_->boards.Prepare(next);
}

// ---- Choosing and playing --------------------------------------------------------------------

void EndlessPanel::Choose(Difficulties set) {
  ui::PlayEffect(map_->GetEngine(), "button");
  chosen_ = set;
  ShowChoice();
}

// Keeps the board size across a change of rule where it can. If the new rule has sizes 6, 8 and
// 10, a chosen 8 stays 8, while a chosen 7 becomes 6, the smallest.
void EndlessPanel::ChooseRule(PackRule rule) {
  const std::vector<Difficulties> sets = SetsOfRule(rule);
  if (sets.empty()) return;
  const int size = LevelSetOf(chosen_).boardSize;
  const auto same = std::ranges::find_if(
      sets, [size](Difficulties set) { return LevelSetOf(set).boardSize == size; });
  Choose(same != sets.end() ? *same : sets.front());
}

void EndlessPanel::ChooseSize(int slot) {
  const std::vector<Difficulties> sets = SetsOfRule(RuleOf(chosen_));
  // A slot past the current rule's sets has no set to choose and is ignored.
  if (slot < 0 || static_cast<std::size_t>(slot) >= sets.size()) return;
  Choose(sets[static_cast<std::size_t>(slot)]);
}

void EndlessPanel::Play() {
  if (services_ == nullptr) return;
  ui::PlayEffect(map_->GetEngine(), "button");
  platform::PreferenceStore& store = services_->Store();
  // The panel offers the set played last when it opens again.
  store.SetInt(state::Keys::EndlessSet.name, static_cast<int>(chosen_));
  // The same store, set and seed as in ShowChoice lead to the level whose board was being
  // prepared. It is written as text before the scene load is requested.
  services_->journey.level = game::EndlessLevelToPlay(store, chosen_, freshSeed_).ToString();
  map_->LoadBehindCover("game");
}

std::int32_t EndlessPanel::SolvedInAll(const services::Services& services) {
  // Summed in 64 bits and capped at state::MaxCount, so adding many large counts cannot overflow
  // before the narrowing cast.
  std::int64_t solved = 0;
  for (const LevelSet& set : AllLevelSets())
    solved += state::Get(services.Store(), state::Keys::EndlessSolved(set.name));
  return static_cast<std::int32_t>(std::min<std::int64_t>(solved, state::MaxCount));
}

}  // namespace sparkhollow::screens
