/*
 * Holds the level sets and packs as constant tables and answers questions about them by lookup.
 * Sets are found by value and packs by enumerator, both used directly as positions, so row order
 * is part of the contract. A set's rule comes through its pack: set row, then pack row, then rule,
 * and Wraps and IsInvisible only compare that result.
 */
#include "board/difficulties.h"

namespace sparkhollow {
namespace {

using enum Difficulties;

// Rows must stand in value order, starting with value 1, because LevelSetOf indexes by value. The
// last column chains the sets of a pack and is empty where the pack ends: EasyHard leads to
// NormalHard, then to VeryHard, then nowhere.
constexpr std::array<LevelSet, 13> kLevelSets = {{
    {Easy, "Easy", Pack::Classic, 5, 250, 1, "5x5: ", 150, Normal},
    {Normal, "Normal", Pack::Classic, 7, 500, 2, "7x7: ", 150, Hard},
    {Hard, "Hard", Pack::Classic, 9, 1000, 3, "9x9: ", 150, std::nullopt},
    {VeryHard, "VeryHard", Pack::NoBorders, 9, 1500, 4, "9x9: ", 125, std::nullopt},
    {EasyHard, "EasyHard", Pack::NoBorders, 5, 500, 2, "5x5: ", 125, NormalHard},
    {NormalHard, "NormalHard", Pack::NoBorders, 7, 1000, 3, "7x7: ", 125, VeryHard},
    {EasyInvis, "EasyInvis", Pack::Invisible, 5, 400, 1, "5x5: ", 150, NormalInvis},
    {NormalInvis, "NormalInvis", Pack::Invisible, 7, 800, 2, "7x7: ", 150, HardInvis},
    {HardInvis, "HardInvis", Pack::Invisible, 9, 1200, 3, "9x9: ", 150, std::nullopt},
    {EasyGreedy, "EasyGreedy", Pack::Greedy, 5, 250, 1, "5x5: ", 75, NormalGreedy},
    {NormalGreedy, "NormalGreedy", Pack::Greedy, 7, 500, 2, "7x7: ", 75, HardGreedy},
    {HardGreedy, "HardGreedy", Pack::Greedy, 9, 1000, 3, "9x9: ", 75, std::nullopt},
    {Kids, "Kids", Pack::Kids, 4, 200, 1, "4x4: ", 150, std::nullopt},
}};

constexpr std::array<Difficulties, 3> kClassic = {Easy, Normal, Hard};
// Play order differs from value order here, and it has to agree with the next column above.
constexpr std::array<Difficulties, 3> kNoBorders = {EasyHard, NormalHard, VeryHard};
constexpr std::array<Difficulties, 3> kInvisible = {EasyInvis, NormalInvis, HardInvis};
constexpr std::array<Difficulties, 3> kGreedy = {EasyGreedy, NormalGreedy, HardGreedy};
constexpr std::array<Difficulties, 1> kKids = {Kids};

// Rows must follow the Pack enumerators from 0, because PackOf indexes by them. Each row's span
// refers to an array above, which lives as long as the program.
constexpr std::array<LevelPack, 5> kPacks = {{
    {Pack::Classic, "Classic", "Classic", "Classic", kClassic, PackRule::Classic},
    {Pack::NoBorders, "NoBorders", "No borders", "Hard", kNoBorders, PackRule::Wrapping},
    {Pack::Invisible, "Invisible", "Invisible", "Invis", kInvisible, PackRule::Invisible},
    {Pack::Greedy, "Greedy", "Greedy", "Greedy", kGreedy, PackRule::Greedy},
    {Pack::Kids, "Kids", "Kids", "Kids", kKids, PackRule::Kids},
}};

}  // namespace

std::span<const LevelSet> AllLevelSets() { return kLevelSets; }

const LevelSet& LevelSetOf(Difficulties set) {
  // Values start at 1 and rows at 0, so Kids, value 13, is row 12. There is no range check: the
  // caller must pass one of the thirteen sets, and a number from outside goes through
  // DifficultiesFromValue first.
  return kLevelSets[static_cast<std::size_t>(set) - 1];
}

std::optional<Difficulties> DifficultiesFromValue(std::int32_t value) {
  // The upper bound follows the table's size, so a set added at its end is accepted without a
  // change here.
  if (value < 1 || value > static_cast<std::int32_t>(kLevelSets.size())) return std::nullopt;
  return static_cast<Difficulties>(value);
}

std::optional<Difficulties> DifficultiesFromName(std::string_view name) {
  for (const LevelSet& set : kLevelSets) {
    if (set.name == name) return set.value;
  }
  return std::nullopt;
}

std::string_view DifficultiesName(Difficulties set) { return LevelSetOf(set).name; }

std::span<const LevelPack> AllPacks() { return kPacks; }

const LevelPack& PackOf(Pack pack) { return kPacks[static_cast<std::size_t>(pack)]; }

std::span<const Difficulties> SetsOfPack(Pack pack) { return PackOf(pack).sets; }

std::string_view PackName(Pack pack) { return PackOf(pack).displayName; }

PackRule RuleOf(Difficulties set) {
  // A value from nowhere belongs to no pack and plays by the plain rule.
  if (!DifficultiesFromValue(static_cast<std::int32_t>(set))) return PackRule::Classic;
  // Reached only with a value in range, which both lookups need. VeryHard, for example, is in the
  // NoBorders pack and so gets Wrapping.
  return PackOf(LevelSetOf(set).pack).rule;
}

bool Wraps(Difficulties set) { return RuleOf(set) == PackRule::Wrapping; }

bool IsInvisible(Difficulties set) { return RuleOf(set) == PackRule::Invisible; }

}  // namespace sparkhollow
