#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sparkhollow {

// The thirteen level sets. The value goes into level identifiers and file names, the name into
// resource folders and stored keys, so neither ever changes.
enum class Difficulties : std::int32_t {
  Easy = 1,
  Normal = 2,
  Hard = 3,
  VeryHard = 4,
  EasyHard = 5,
  NormalHard = 6,
  EasyInvis = 7,
  NormalInvis = 8,
  HardInvis = 9,
  EasyGreedy = 10,
  NormalGreedy = 11,
  HardGreedy = 12,
  Kids = 13,
};

// A second, three-valued grading kept for the stored data that names it; no rule depends on it.
enum class Difficulty : std::int32_t { Easy = 2, Normal = 3, Hard = 4 };

// The groups under which the level-set selection offers the sets.
enum class Pack : std::int32_t { Classic = 0, NoBorders = 1, Invisible = 2, Greedy = 3, Kids = 4 };

// How a pack plays: the rule its boards are made and checked by and the game applies. Packs may
// share a rule; a new rule is the only part of a new pack that needs code.
enum class PackRule : std::int32_t {
  Classic,    // bordered boards
  Wrapping,   // the board's edges wrap around
  Invisible,  // unpowered pieces are not drawn; no empty squares
  Greedy,     // houses with several ports, each wanting power on every one
  Kids,       // small boards, one station, no crosses
};

// The fixed properties of one level set.
struct LevelSet {
  Difficulties value;
  std::string_view name;  // exactly the enumerator's name
  Pack pack;
  int boardSize;
  int startingScore;             // what a level is worth before the first turn
  int coins;                     // paid once, on a level's first solution
  std::string_view labelPrefix;  // for example "7x7: "
  int levelCount;
  std::optional<Difficulties> next;  // where play continues after the last level
};

// The fixed properties of one pack.
struct LevelPack {
  Pack value;
  std::string_view name;         // exactly the enumerator's name ("NoBorders")
  std::string_view displayName;  // as shown to designers ("No borders")
  // The short name the level-set screen's objects and the pack's texts are named after ("Hard"
  // makes "HardPackBtn", "HardPanel" and the text "hardPackage").
  std::string_view stem;
  std::span<const Difficulties> sets;  // in the order they are played
  PackRule rule;
};

// The level sets, in value order: the one table that the stored keys of the sets, the level-set
// and endless screens and the level tool take every set from.
inline constexpr std::array<LevelSet, 13> kLevelSetTable = {{
    {Difficulties::Easy, "Easy", Pack::Classic, 5, 250, 1, "5x5: ", 150, Difficulties::Normal},
    {Difficulties::Normal, "Normal", Pack::Classic, 7, 500, 2, "7x7: ", 150, Difficulties::Hard},
    {Difficulties::Hard, "Hard", Pack::Classic, 9, 1000, 3, "9x9: ", 150, std::nullopt},
    {Difficulties::VeryHard, "VeryHard", Pack::NoBorders, 9, 1500, 4, "9x9: ", 125, std::nullopt},
    {Difficulties::EasyHard, "EasyHard", Pack::NoBorders, 5, 500, 2, "5x5: ", 125,
     Difficulties::NormalHard},
    {Difficulties::NormalHard, "NormalHard", Pack::NoBorders, 7, 1000, 3, "7x7: ", 125,
     Difficulties::VeryHard},
    {Difficulties::EasyInvis, "EasyInvis", Pack::Invisible, 5, 400, 1, "5x5: ", 150,
     Difficulties::NormalInvis},
    {Difficulties::NormalInvis, "NormalInvis", Pack::Invisible, 7, 800, 2, "7x7: ", 150,
     Difficulties::HardInvis},
    {Difficulties::HardInvis, "HardInvis", Pack::Invisible, 9, 1200, 3, "9x9: ", 150, std::nullopt},
    {Difficulties::EasyGreedy, "EasyGreedy", Pack::Greedy, 5, 250, 1, "5x5: ", 75,
     Difficulties::NormalGreedy},
    {Difficulties::NormalGreedy, "NormalGreedy", Pack::Greedy, 7, 500, 2, "7x7: ", 75,
     Difficulties::HardGreedy},
    {Difficulties::HardGreedy, "HardGreedy", Pack::Greedy, 9, 1000, 3, "9x9: ", 75, std::nullopt},
    {Difficulties::Kids, "Kids", Pack::Kids, 4, 200, 1, "4x4: ", 150, std::nullopt},
}};

// The names of the sets in value order, as the stored keys spell them.
inline constexpr std::array<std::string_view, kLevelSetTable.size()> kSetNames = [] {
  std::array<std::string_view, kLevelSetTable.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kLevelSetTable[i].name;
  return names;
}();

// Every set, in value order.
std::span<const LevelSet> AllLevelSets();

// Every pack, in the order the level-set selection offers them.
std::span<const LevelPack> AllPacks();

// The text keys of a pack: its title, the stem with a small first letter and "Package"
// ("hardPackage"), and its rule, "rule" and its name ("ruleNoBorders").
std::string PackTitleKey(const LevelPack& pack);
std::string PackRuleKey(const LevelPack& pack);

// The table row of a pack.
const LevelPack& PackOf(Pack pack);

// The table row of a set.
const LevelSet& LevelSetOf(Difficulties set);

// The set with the given value, if 1 to 13.
std::optional<Difficulties> DifficultiesFromValue(std::int32_t value);

// The set with the given name ("EasyInvis"), compared exactly.
std::optional<Difficulties> DifficultiesFromName(std::string_view name);

// The set's name, as used in folders and stored keys.
std::string_view DifficultiesName(Difficulties set);

// The sets of a pack in the order they are played (No borders plays 5, 6, 4).
std::span<const Difficulties> SetsOfPack(Pack pack);

// The pack's name as shown to designers ("Classic", "No borders", ...).
std::string_view PackName(Pack pack);

// The rule of the set's pack.
PackRule RuleOf(Difficulties set);

// True for the sets whose board edges wrap around.
bool Wraps(Difficulties set);

// True for the sets where unpowered pieces are not drawn.
bool IsInvisible(Difficulties set);

}  // namespace sparkhollow
