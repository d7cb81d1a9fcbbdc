#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/difficulties.h"
#include "state/flag_key.h"
#include "state/int_key.h"
#include "state/text_key.h"

namespace sparkhollow::state {

// Every key the game stores, with its type and first value: the fixed keys as constants, the keys
// formed from a set name or a level identifier as builders. Code outside this class never spells
// a key text itself.
class Keys {
 public:
  Keys() = delete;

  // ---- Progress and counters ----

  // Total score: the sum of the best scores of the solved levels.
  static constexpr IntKey Score{"Score", 0, 0, MaxCount};
  // Coins.
  static constexpr IntKey Money{"Money", 0, 0, MaxCount};
  // Turns made since installation.
  static constexpr IntKey Turns{"Turns", 0, 0, MaxCount};
  // Paid hints used.
  static constexpr IntKey TipsUsed{"TipsUsed", 0, 0, MaxCount};
  // The tutorial level has been solved.
  static constexpr FlagKey Tut{"Tut"};

  // ---- Game scene ----

  // Banners and interstitials are active (from the first game scene after the tutorial).
  static constexpr FlagKey FirstAd{"FirstAd"};
  // The No-borders help panel has been shown.
  static constexpr FlagKey HardHelp{"HardHelp"};
  // The Invisible help panel has been shown.
  static constexpr FlagKey InvisHelp{"InvisHelp"};
  // The Greedy help panel has been shown.
  static constexpr FlagKey GreedyHelp{"GreedyHelp"};
  // 1: taps turn pieces clockwise; 0 (or anything but 1): counter-clockwise.
  static constexpr IntKey Clockwise{"Clockwise", 0, 0, 1, OutOfRange::Lowest};

  // ---- Settings ----

  // 1: turns are animated; 0 (or anything but 1): they take no time.
  static constexpr IntKey AnimEnabled{"animEnabled", 1, 0, 1, OutOfRange::Lowest};
  // 1: sound effects audible (first written by the sound object); anything else: silent.
  static constexpr IntKey Sound{"Sound", 1, 0, 1, OutOfRange::Lowest};
  // 1: music audible (first written by the music object); anything else: silent.
  static constexpr IntKey Music{"Music", 1, 0, 1, OutOfRange::Lowest};

  // ---- Shop ----

  // Every shop entry's name, which is also its owned flag's key: the house looks, then the
  // colour themes.
  static constexpr std::array<std::string_view, 11> ShopEntryNames{
      "house0", "house1", "house2", "house3", "house4", "house5",
      "house6", "house7", "house8", "theme1", "theme2"};
  // Number of house looks: entries "house0" to "house8".
  static constexpr int HouseCount = 9;
  // The names of the house looks.
  static constexpr std::span<const std::string_view> HouseNames{ShopEntryNames.data(), HouseCount};
  // The names of the colour themes.
  static constexpr std::span<const std::string_view> ThemeNames{ShopEntryNames.data() + HouseCount,
                                                                ShopEntryNames.size() - HouseCount};
  // The chosen house look, the name of a house entry.
  static constexpr TextKey CurrentHouse{"CurrentHouse", "house0", HouseNames};
  // The chosen colour theme, the name of a theme entry.
  static constexpr TextKey CurrentTheme{"CurrentTheme", "theme1", ThemeNames};
  // The first house look, owned from the start.
  static constexpr FlagKey House0{"house0", true};
  // The first colour theme, owned from the start.
  static constexpr FlagKey Theme1{"theme1", true};
  // The second colour theme.
  static constexpr FlagKey Theme2{"theme2"};

  // ---- Main menu ----

  // The last day the main menu was opened, date only; first value: today.
  static constexpr TextKey LastVisit{"LastVisit"};
  // Days in a row with a visit.
  static constexpr IntKey LastVisitCount{"LastVisitCount", 1, 1, MaxCount};
  // The player went to the store page from a rating prompt; no further prompts.
  static constexpr FlagKey Rated{"Rated"};
  // When the main menu last offered the rating dialog, date and time.
  static constexpr TextKey RateSug{"RateSug"};
  // The one-time share reward has been paid.
  static constexpr FlagKey SharedUnpaudesed{"SharedUnpaudesed"};
  // Last showing of the PairTrail promotion panel, date and time; first value: three days ago.
  static constexpr TextKey AdDate{"AdDate"};
  // Last showing of the DuskRun promotion panel, date and time; first value: three days ago.
  static constexpr TextKey AdDrDate{"AdDrDate"};

  // ---- Advertising consent ----

  // 1 when the device's country is in the consent list, else 0; rewritten at every menu start.
  // A value above 1 reads as 1, so the player is asked rather than assumed to agree.
  static constexpr IntKey FromEEA{"FromEEA", std::nullopt, 0, 1};
  // The consent question has been answered.
  static constexpr FlagKey EAAConsented{"EAAConsented"};
  // 1: ask for non-personalised ads; a value above 1 reads as 1, the choice that shares less.
  static constexpr IntKey NPA{"NPA", std::nullopt, 0, 1};

  // ---- Turns, times and the daily puzzle ----

  // The last levels solved, oldest first, at most 30: one line "level turns fewest seconds" each
  // (the level's identifier, the turns the play took, the fewest that solve its scramble, the
  // seconds it took).
  static constexpr TextKey RecentPlays{"RecentPlays", ""};
  // The days whose daily puzzle was solved, "YYYY-MM-DD" each, oldest first, separated by spaces.
  static constexpr TextKey DailySolved{"DailySolved", ""};

  // ---- Achievements: absent not earned, 1 earned but not reported, 2 reported ----

  // "Score" at least 1000.
  static constexpr IntKey AchScore1000{"AchScore1000", std::nullopt, 0, 2};
  // "Score" at least 5000.
  static constexpr IntKey AchScore5000{"AchScore5000", std::nullopt, 0, 2};
  // "Score" at least 10000.
  static constexpr IntKey AchScore{"AchScore", std::nullopt, 0, 2};
  // "Score" at least 20000.
  static constexpr IntKey AchScore20000{"AchScore20000", std::nullopt, 0, 2};
  // "Score" at least 50000.
  static constexpr IntKey AchScore50000{"AchScore50000", std::nullopt, 0, 2};
  // Every Easy level solved.
  static constexpr IntKey Ach5x5{"Ach5x5", std::nullopt, 0, 2};
  // Every Normal level solved.
  static constexpr IntKey Ach7x7{"Ach7x7", std::nullopt, 0, 2};
  // Every Hard level solved.
  static constexpr IntKey Ach9x9{"Ach9x9", std::nullopt, 0, 2};
  // Every EasyHard level solved.
  static constexpr IntKey Ach5x5h{"Ach5x5h", std::nullopt, 0, 2};
  // Every NormalHard level solved.
  static constexpr IntKey Ach7x7h{"Ach7x7h", std::nullopt, 0, 2};
  // Every VeryHard level solved.
  static constexpr IntKey Ach9x9h{"Ach9x9h", std::nullopt, 0, 2};
  // Every EasyInvis level solved.
  static constexpr IntKey Ach5x5Invis{"Ach5x5Invis", std::nullopt, 0, 2};
  // Every NormalInvis level solved.
  static constexpr IntKey Ach7x7Invis{"Ach7x7Invis", std::nullopt, 0, 2};
  // Every HardInvis level solved.
  static constexpr IntKey Ach9x9Invis{"Ach9x9Invis", std::nullopt, 0, 2};
  // Every EasyGreedy level solved.
  static constexpr IntKey Ach5x5Greedy{"Ach5x5Greedy", std::nullopt, 0, 2};
  // Every NormalGreedy level solved.
  static constexpr IntKey Ach7x7Greedy{"Ach7x7Greedy", std::nullopt, 0, 2};
  // Every HardGreedy level solved.
  static constexpr IntKey Ach9x9Greedy{"Ach9x9Greedy", std::nullopt, 0, 2};
  // Every Kids level solved.
  static constexpr IntKey Ach4x4Kids{"Ach4x4Kids", std::nullopt, 0, 2};
  // "Money" at least 200.
  static constexpr IntKey AchMoney{"AchMoney", std::nullopt, 0, 2};
  // "Turns" at least 5000.
  static constexpr IntKey AchTurns{"AchTurns", std::nullopt, 0, 2};
  // "Turns" at least 15000.
  static constexpr IntKey AchTurns15000{"AchTurns15000", std::nullopt, 0, 2};
  // "TipsUsed" at least 10.
  static constexpr IntKey AchTips{"AchTips", std::nullopt, 0, 2};
  // Every house look owned.
  static constexpr IntKey AchHouses{"AchHouses", std::nullopt, 0, 2};
  // Five days in a row with a visit.
  static constexpr IntKey AchVisits{"AchVisits", std::nullopt, 0, 2};

  // The 24 achievement keys in the game's order.
  static constexpr std::array<IntKey, 24> AchievementKeys{
      AchScore1000, AchScore5000, AchScore,      AchScore20000, AchScore50000, Ach5x5,
      Ach7x7,       Ach9x9,       Ach5x5h,       Ach7x7h,       Ach9x9h,       Ach5x5Invis,
      Ach7x7Invis,  Ach9x9Invis,  Ach5x5Greedy,  Ach7x7Greedy,  Ach9x9Greedy,  Ach4x4Kids,
      AchMoney,     AchTurns,     AchTurns15000, AchTips,       AchHouses,     AchVisits};

  // ---- Key families ----

  // The names of the level sets in set order (Easy first, Kids last), as keys spell them: the
  // names of the table of level sets.
  static std::vector<std::string_view> SetNames();

  // The highest level number of the set solved so far; the set's current level is one more. It
  // lies between 0 and the set's level count.
  static FamilyIntKey SetDone(std::string_view setName);
  // The board state of the set's unsolved level.
  static FamilyTextKey SetSave(std::string_view setName);
  // The first-scramble angles of the set's unsolved level.
  static FamilyTextKey SetMixedAnglesSave(std::string_view setName);
  // The turns made on the set's unsolved level that can be undone and redone.
  static FamilyTextKey SetHistory(std::string_view setName);
  // The pieces the player has locked on the set's unsolved level.
  static FamilyTextKey SetLocks(std::string_view setName);
  // The level whose game in progress the set's save holds: a level identifier ("1-5"), or under
  // a generated board's stem its text form ("E9-42"). A save written before it names none.
  static FamilyTextKey SaveLevel(std::string_view stem);
  // The end-of-set rating prompt was shown for this set.
  static FamilyFlagKey SetRate(std::string_view setName);
  // The level's best score, stored under the level identifier itself; at most what a level of its
  // set is worth before the first turn.
  static FamilyIntKey LevelBest(std::string_view levelId);
  // The fewest turns any solution of the level has taken; absent until it is solved.
  static FamilyIntKey BestTurns(std::string_view levelId);
  // The shortest time any solution of the level has taken, in seconds; absent until it is solved.
  static FamilyIntKey BestTime(std::string_view levelId);
  // The level has been solved in no more turns than the fewest its scramble needed.
  static FamilyFlagKey InPar(std::string_view levelId);
  // The bonus video of this level was watched.
  static FamilyFlagKey BonusVideo(std::string_view levelId);
  // The shop entry with this name ("house0" to "house8", "theme1", "theme2") is owned.
  static FamilyFlagKey ShopEntry(std::string_view entryName);
  // The house look with this index (0 to 8) is owned.
  static FamilyFlagKey HouseEntry(int index);

  // ---- Generated boards ----

  // The set (by its value) whose endless boards were played last, which the Endless pack offers.
  static constexpr IntKey EndlessSet{"EndlessSet", 1, 1, static_cast<int>(kSetNames.size())};

  // The endless boards of the set solved so far.
  static FamilyIntKey EndlessSolved(std::string_view setName);
  // The solutions of the set's endless boards solved last (RecentBoards' text), which its walk
  // does not show again.
  static FamilyTextKey EndlessRecent(std::string_view setName);
  // The stem a generated board's game in progress is kept under: "Endless" and the set's name for
  // endless play, "Daily" for the daily puzzle. The set-save family (SaveLevel, SetSave,
  // SetMixedAnglesSave, SetHistory, SetLocks, SetPlay) takes it in place of a set's name.
  static std::string GeneratedStem(bool daily, std::string_view setName);

  // The text of every key that is not formed from a set or a level: the constants above and the
  // shop entries.
  static std::vector<std::string_view> FixedKeyNames();

  // ---- Looks for every eye ----

  // 1: the board draws lit and dark pieces apart by brightness and shape (the colour-blind
  // palette); 0 (or anything but 1): in the game's own colours.
  static constexpr IntKey ColorBlindPalette{"ColorBlindPalette", 0, 0, 1, OutOfRange::Lowest};
  // 1: every screen in the high-contrast theme (near black, white and one accent); 0 (or anything
  // but 1): in the chosen colour theme.
  static constexpr IntKey HighContrast{"HighContrast", 0, 0, 1, OutOfRange::Lowest};
  // The size of the texts: 0 normal, 1 large, 2 largest (1.0, 1.2 and 1.4 times).
  static constexpr IntKey TextSize{"TextSize", 0, 0, 2, OutOfRange::Lowest};
  // ---- Continue, and the turns and time of a play ----

  // The names of the level sets as the keys spell them, in set order (the table of sets').
  static constexpr const std::array<std::string_view, kSetNames.size()>& SetNameChoices = kSetNames;
  // The set whose level was played last, one of the set names; the main menu's Continue opens
  // its game in progress.
  static constexpr TextKey LastPlayedSet{"LastPlayedSet", std::nullopt, SetNameChoices};
  // The play of the set's unsolved level so far, kept with its saved game: "turns seconds hints"
  // (the turns paid for, the seconds played, the hints opened), each from 0 up.
  static FamilyTextKey SetPlay(std::string_view setName);
};

}  // namespace sparkhollow::state
