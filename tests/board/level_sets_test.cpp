/*
 * Checks the fixed tables of level sets and packs against each other, then the identifiers that
 * name a level within a set. An identifier is the set's number, a dash and the level's number, so
 * "2-15" is level 15 of Normal. ChosenLevel decodes it into the size, score and money shown to the
 * player, while LevelId turns it into a file path and back. The set numbers therefore tie the
 * tables, the identifiers and the file names together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/chosen_level.h"
#include "board/difficulties.h"
#include "board/level_id.h"

namespace sparkhollow {
namespace {

// Names and values are checked in both directions, so no two sets can share a name. The pack lists
// are then walked in order: each set's successor must be the next in its list, and the last set of
// a pack has none, so play doesn't run on into another pack.
TEST(LevelSets, TableHoldsThirteenSetsWithTheirCountsAndSuccessors) {
  int total = 0;
  for (const LevelSet& set : AllLevelSets()) {
    EXPECT_EQ(DifficultiesName(set.value), set.name);
    EXPECT_EQ(DifficultiesFromName(set.name), set.value);
    EXPECT_EQ(LevelSetOf(set.value).value, set.value);
    total += set.levelCount;
  }
  EXPECT_EQ(AllLevelSets().size(), 13u);
  EXPECT_EQ(total, 1650);
  // Play within each pack follows the successors to the pack's last set.
  for (const Pack pack :
       {Pack::Classic, Pack::NoBorders, Pack::Invisible, Pack::Greedy, Pack::Kids}) {
    const auto sets = SetsOfPack(pack);
    for (std::size_t i = 0; i < sets.size(); ++i) {
      EXPECT_EQ(LevelSetOf(sets[i]).pack, pack);
      const std::optional<Difficulties> next =
          i + 1 < sets.size() ? std::optional(sets[i + 1]) : std::nullopt;
      EXPECT_EQ(LevelSetOf(sets[i]).next, next) << DifficultiesName(sets[i]);
    }
  }
  // Every set is in exactly one pack's list, the pack its own row names, so the level-set
  // screen, built from the packs, offers every set once.
  std::vector<int> listed(AllLevelSets().size() + 1, 0);
  // Set values run from 1 to 13 and index the tally directly, which is why it has one slot more
  // than there are sets; slot 0 stays unused.
  for (const LevelPack& pack : AllPacks()) {
    EXPECT_EQ(PackOf(pack.value).value, pack.value) << pack.name;
    for (const Difficulties set : pack.sets) {
      EXPECT_EQ(LevelSetOf(set).pack, pack.value) << DifficultiesName(set);
      ++listed[static_cast<std::size_t>(set)];
    }
  }
  // A count of 0 would be a set that no pack offers, and 2 one that is offered twice.
  for (const LevelSet& set : AllLevelSets())
    EXPECT_EQ(listed[static_cast<std::size_t>(set.value)], 1) << set.name;
  EXPECT_EQ(PackName(Pack::NoBorders), "No borders");
  EXPECT_TRUE(Wraps(Difficulties::VeryHard) && Wraps(Difficulties::EasyHard) &&
              Wraps(Difficulties::NormalHard));
  EXPECT_FALSE(Wraps(Difficulties::Hard) || Wraps(Difficulties::Kids));
  EXPECT_TRUE(IsInvisible(Difficulties::NormalInvis));
  EXPECT_FALSE(IsInvisible(Difficulties::NormalGreedy));
  // Each pack plays by its rule, and every set by its pack's.
  const std::vector<std::pair<Pack, PackRule>> rules{{Pack::Classic, PackRule::Classic},
                                                     {Pack::NoBorders, PackRule::Wrapping},
                                                     {Pack::Invisible, PackRule::Invisible},
                                                     {Pack::Greedy, PackRule::Greedy},
                                                     {Pack::Kids, PackRule::Kids}};
  for (const auto& [pack, rule] : rules) {
    for (const Difficulties set : SetsOfPack(pack)) EXPECT_EQ(RuleOf(set), rule) << PackName(pack);
  }
  // A value past the last set falls back to the classic rule instead of failing.
  EXPECT_EQ(RuleOf(static_cast<Difficulties>(14)), PackRule::Classic);
  // Difficulty is a different enumeration from Difficulties: its Easy is 2, while the set
  // Difficulties::Easy has the number 1.
  EXPECT_EQ(static_cast<int>(Difficulty::Easy), 2);
  EXPECT_EQ(static_cast<int>(Difficulty::Hard), 4);
}

struct LevelStringCase {
  std::string id;
  std::string label;
  int size;
  Difficulties diff;
  int number, score, money;
};

// GetLevelString returns the label and also fills the other fields from LevelString, so the fields
// are read after the call. Level number 0 is accepted, as "1-0" shows.
TEST(LevelSets, GetLevelStringDecodesTheIdentifier) {
  const std::vector<LevelStringCase> cases = {
      {"4-1", "9x9: 1", 9, Difficulties::VeryHard, 1, 1500, 4},
      {"13-150", "4x4: 150", 4, Difficulties::Kids, 150, 200, 1},
      {"5-7", "5x5: 7", 5, Difficulties::EasyHard, 7, 500, 2},
      {"2-12", "7x7: 12", 7, Difficulties::Normal, 12, 500, 2},
      {"1-0", "5x5: 0", 5, Difficulties::Easy, 0, 250, 1},
  };
  for (const LevelStringCase& c : cases) {
    ChosenLevel level;
    level.LevelString = c.id;
    EXPECT_EQ(level.GetLevelString(), c.label) << c.id;
    EXPECT_EQ(level.Size, c.size) << c.id;
    EXPECT_EQ(level.Diff, c.diff) << c.id;
    EXPECT_EQ(level.LevelNumber, c.number) << c.id;
    EXPECT_EQ(level.LevelScore, c.score) << c.id;
    EXPECT_EQ(level.LevelMoney, c.money) << c.id;
  }
}

// After an error the size and set go back to 5 and Easy, but the number, score and money keep what
// the last good identifier gave them. Callers have to look for "Error" before using those fields.
TEST(LevelSets, BadIdentifiersTakeTheErrorPathAndKeepTheLevelValues) {
  for (const std::string id : {"0-3", "14-1", "", "-", "x-1", "2-", "2-x", "-2-3", "2-3-4", " 2-3",
                               "99999999999-1", "2-99999999999", "+2-3"}) {
    ChosenLevel level;
    level.LevelString = "9-30";
    // Called for the fields it fills: 30, 1200 and 3 from "9-30" are what the checks below expect
    // to find still there.
    level.GetLevelString();
    level.LevelString = id;
    EXPECT_EQ(level.GetLevelString(), "Error") << id;
    EXPECT_EQ(level.Size, 5) << id;
    EXPECT_EQ(level.Diff, Difficulties::Easy) << id;
    EXPECT_EQ(level.LevelNumber, 30) << id;
    EXPECT_EQ(level.LevelScore, 1200) << id;
    EXPECT_EQ(level.LevelMoney, 3) << id;
  }
}

// The folder is the set's name and the file is the identifier itself, so level 42 of NormalInvis
// is Levels/NormalInvis/8-42.txt. Parsing the text must give back the same identifier.
TEST(LevelSets, IdentifiersNameTheirFiles) {
  struct Case {
    LevelId id;
    std::string text, resource;
  };
  const Case cases[] = {
      {{Difficulties::Normal, 15}, "2-15", "Levels/Normal/2-15"},
      {{Difficulties::EasyHard, 3}, "5-3", "Levels/EasyHard/5-3"},
      {{Difficulties::Kids, 7}, "13-7", "Levels/Kids/13-7"},
      {{Difficulties::Easy, 0}, "1-0", "Levels/Easy/1-0"},
      {{Difficulties::NormalInvis, 42}, "8-42", "Levels/NormalInvis/8-42"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.id.ToString(), c.text);
    EXPECT_EQ(c.id.ResourceName(), c.resource);
    EXPECT_EQ(c.id.FilePath(), c.resource + ".txt");
    EXPECT_EQ(LevelId::Parse(c.text), c.id);
  }
}

}  // namespace
}  // namespace sparkhollow
