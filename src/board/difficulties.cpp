/*
 * Answers questions about level sets and packs from two constant tables, the sets' in the header
 * and the packs' here. A set's row names its pack and the pack's row holds the rule, so rule
 * questions go from set to pack to rule. The spans and references handed out point into static
 * data and stay valid for the whole run.
 */
#include "board/difficulties.h"

namespace sparkhollow {
namespace {

using enum Difficulties;

constexpr std::array<Difficulties, 3> kClassic = {Easy, Normal, Hard};
// Play order, not value order; it agrees with the `next` links in the set table.
constexpr std::array<Difficulties, 3> kNoBorders = {EasyHard, NormalHard, VeryHard};
constexpr std::array<Difficulties, 3> kInvisible = {EasyInvis, NormalInvis, HardInvis};
constexpr std::array<Difficulties, 3> kGreedy = {EasyGreedy, NormalGreedy, HardGreedy};
constexpr std::array<Difficulties, 1> kKids = {Kids};

// PackOf indexes by enumerator value, so a row's position must equal its pack's value: Greedy is 3
// and stands fourth.
constexpr std::array<LevelPack, 5> kPacks = {{
    {Pack::Classic, "Classic", "Classic", "Classic", kClassic, PackRule::Classic},
    {Pack::NoBorders, "NoBorders", "No borders", "Hard", kNoBorders, PackRule::Wrapping},
    {Pack::Invisible, "Invisible", "Invisible", "Invis", kInvisible, PackRule::Invisible},
    {Pack::Greedy, "Greedy", "Greedy", "Greedy", kGreedy, PackRule::Greedy},
    {Pack::Kids, "Kids", "Kids", "Kids", kKids, PackRule::Kids},
}};

}  // namespace

std::span<const LevelSet> AllLevelSets() { return kLevelSetTable; }

const LevelSet& LevelSetOf(Difficulties set) {
  // Values start at 1 and rows at 0, so Kids (13) is row 12. The index is unchecked: the value
  // must be 1 to 13.
  return kLevelSetTable[static_cast<std::size_t>(set) - 1];
}

std::optional<Difficulties> DifficultiesFromValue(std::int32_t value) {
  // Checked before the cast, so 0 and 14 both give nothing.
  if (value < 1 || value > static_cast<std::int32_t>(kLevelSetTable.size())) return std::nullopt;
  return static_cast<Difficulties>(value);
}

std::optional<Difficulties> DifficultiesFromName(std::string_view name) {
  for (const LevelSet& set : kLevelSetTable) {
    if (set.name == name) return set.value;
  }
  return std::nullopt;
}

std::string_view DifficultiesName(Difficulties set) { return LevelSetOf(set).name; }

std::span<const LevelPack> AllPacks() { return kPacks; }

std::string PackTitleKey(const LevelPack& pack) {
  std::string key(pack.stem);
  // Only a capital A to Z is shifted, whatever the locale; an empty stem skips the indexing.
  if (!key.empty() && key[0] >= 'A' && key[0] <= 'Z')
    key[0] = static_cast<char>(key[0] - 'A' + 'a');
  return key + "Package";
}

std::string PackRuleKey(const LevelPack& pack) { return "rule" + std::string(pack.name); }

const LevelPack& PackOf(Pack pack) { return kPacks[static_cast<std::size_t>(pack)]; }

std::span<const Difficulties> SetsOfPack(Pack pack) { return PackOf(pack).sets; }

std::string_view PackName(Pack pack) { return PackOf(pack).displayName; }

PackRule RuleOf(Difficulties set) {
  // A value from nowhere belongs to no pack and plays by the plain rule.
  if (!DifficultiesFromValue(static_cast<std::int32_t>(set))) return PackRule::Classic;
  // VeryHard (4) reads row 3, which names NoBorders, whose row gives Wrapping.
  return PackOf(LevelSetOf(set).pack).rule;
}

bool Wraps(Difficulties set) { return RuleOf(set) == PackRule::Wrapping; }

bool IsInvisible(Difficulties set) { return RuleOf(set) == PackRule::Invisible; }

}  // namespace sparkhollow
