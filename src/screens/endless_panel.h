#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/difficulties.h"
#include "platform/engine/label.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "services/services.h"

namespace sparkhollow::screens {

class Map;

// The Endless pack's panel on the level-set screen: the player picks a rule and a board size,
// sees how many endless boards of that choice they have solved, and plays. The board of the
// choice is made in the background as soon as it is chosen, so Play never waits; an endless game
// in progress of the chosen set is continued instead of a fresh board.
class EndlessPanel {
 public:
  // The scene-object names the panel and its card go by.
  static constexpr const char* kPanelName = "EndlessPanel";
  static constexpr const char* kCardName = "EndlessPackBtn";
  static constexpr const char* kPlayName = "EndlessPlayBtn";

  // The rules offered, in the order of their buttons: every pack's rule once, in the packs'
  // order.
  static std::vector<PackRule> Rules();
  // How many size buttons the panel holds: the sets of the rule that has the most.
  static std::size_t SizeSlots();

  // The name of a rule's button ("EndlessRuleClassicBtn") and of a size slot's ("EndlessSize1Btn",
  // the smallest of the rule's sizes first).
  static std::string RuleButtonName(PackRule rule);
  static std::string SizeButtonName(int slot);

  // The sets that play by `rule`, smallest board first.
  static std::vector<Difficulties> SetsOfRule(PackRule rule);

  // Builds the hidden panel under `main`, its buttons calling into `map`.
  void Build(platform::SceneObject& main, Map& map);

  // Fills the card's and the panel's texts and the stored choice, and draws the seed of the
  // fresh boards this visit of the screen offers; shows the panel when `open`.
  void Start(services::Services& services, bool open);

  // Shows the panel in place of the pack list, with the focus on Play.
  void Open();
  // Hides it.
  void Hide();
  // True while it is shown.
  bool IsOpen() const;

  // A rule button: the rule's smallest board size, or the size already chosen when it has it.
  void ChooseRule(PackRule rule);
  // A size button: the set of the chosen rule in that slot.
  void ChooseSize(int slot);
  // The set whose boards the panel offers now.
  Difficulties Chosen() const { return chosen_; }
  // The play button: the chosen set's endless game in progress, or a fresh board of it; the set
  // is kept as the one the panel offers next time.
  void Play();

  // The endless boards of every set solved so far, as the pack's card counts them.
  static std::int32_t SolvedInAll(const services::Services& services);

  void Remap(const platform::ObjectRemap& remap);

 private:
  // Shows the choice on the buttons and the counter, and asks for its board to be made.
  void ShowChoice();
  // Offers the set's boards.
  void Choose(Difficulties set);

  Map* map_ = nullptr;
  services::Services* services_ = nullptr;
  platform::SceneObject* panel_ = nullptr;
  std::vector<platform::SceneObject*> ruleButtons_;
  std::vector<platform::SceneObject*> sizeButtons_;
  platform::Label* solved_ = nullptr;
  platform::Label* play_ = nullptr;
  Difficulties chosen_ = Difficulties::Easy;
  std::uint64_t freshSeed_ = 0;
};

}  // namespace sparkhollow::screens
