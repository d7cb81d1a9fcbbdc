#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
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

// Every set, in value order.
std::span<const LevelSet> AllLevelSets();

// Every pack, in the order the level-set selection offers them.
std::span<const LevelPack> AllPacks();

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
