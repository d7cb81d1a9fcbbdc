/*
 * Builds the text of stored keys from a set name, level identifier, shop entry or stem, and pairs
 * it with the first value and range the state layer's readers apply. The builders here only
 * compute: no preference store is read or written, so a key can be made freely and handed to Has,
 * Get or Set. Integer ranges come from the board's table of sets where a name resolves to one.
 * FixedKeyNames covers the remaining keys, those with no set or level in their text.
 */
#include "state/preference_keys.h"

#include <string>

#include "board/difficulties.h"
#include "board/level_id.h"

namespace sparkhollow::state {

namespace {

// Puts no separator between the parts, so "Easy" and "Done" give "EasyDone". The result owns its
// text, which lets a key outlive the views it was built from.
std::string Join(std::string_view name, std::string_view part) {
  std::string key;
  key.reserve(name.size() + part.size());
  key.append(name).append(part);
  return key;
}

}  // namespace

// The views point at the names rather than copying them, so they depend on the table's text
// staying alive.
std::vector<std::string_view> Keys::SetNames() {
  std::vector<std::string_view> names;
  for (const LevelSet& set : AllLevelSets()) names.push_back(set.name);
  return names;
}

FamilyIntKey Keys::SetDone(std::string_view setName) {
  const std::optional<Difficulties> set = DifficultiesFromName(setName);
  // A name that matches no set still gets a key, bounded only by MaxCount. The range rule stays at
  // Nearest, so a stored count above the set's levels reads as its last level.
  return {Join(setName, "Done"), 0, 0, set ? LevelSetOf(*set).levelCount : MaxCount};
}

FamilyTextKey Keys::SetSave(std::string_view setName) { return {Join(setName, "Save")}; }

FamilyTextKey Keys::SetMixedAnglesSave(std::string_view setName) {
  return {Join(setName, "MixedAnglesSave")};
}

FamilyTextKey Keys::SetHistory(std::string_view setName) { return {Join(setName, "History")}; }

FamilyTextKey Keys::SetLocks(std::string_view setName) { return {Join(setName, "Locks")}; }

FamilyFlagKey Keys::SetRate(std::string_view setName) { return {Join(setName, "Rate")}; }

FamilyIntKey Keys::LevelBest(std::string_view levelId) {
  // A level's score only falls from where it starts, so no best can lie above that.
  const std::optional<LevelId> id = LevelId::Parse(levelId);
  // The identifier is the whole key, with no suffix. One that does not parse falls back to
  // MaxCount.
  return {std::string(levelId), std::nullopt, 0, id ? LevelSetOf(id->set).startingScore : MaxCount};
}

// Having no first value, an absent record reads as 0 through Get; Has tells it apart from a stored
// number.
FamilyIntKey Keys::BestTurns(std::string_view levelId) {
  return {Join(levelId, "BestTurns"), std::nullopt, 0, MaxCount};
}

FamilyIntKey Keys::BestTime(std::string_view levelId) {
  return {Join(levelId, "BestTime"), std::nullopt, 0, MaxCount};
}

FamilyFlagKey Keys::InPar(std::string_view levelId) { return {Join(levelId, "InPar")}; }

FamilyFlagKey Keys::BonusVideo(std::string_view levelId) { return {Join(levelId, "v")}; }

FamilyFlagKey Keys::ShopEntry(std::string_view entryName) {
  // Only the first house and the first theme come with a fresh install.
  const bool first = entryName == House0.name || entryName == Theme1.name;
  // The name is not checked against ShopEntryNames; any text yields a key.
  return {std::string(entryName), first};
}

// Goes through ShopEntry so that index 0 gives "house0" marked as a first-install key. The index
// is not range-checked here.
FamilyFlagKey Keys::HouseEntry(int index) {
  return ShopEntry(Join("house", std::to_string(index)));
}

FamilyIntKey Keys::EndlessSolved(std::string_view setName) {
  return {Join(setName, "EndlessSolved"), 0, 0, MaxCount};
}

FamilyTextKey Keys::EndlessRecent(std::string_view setName) {
  return {Join(setName, "EndlessRecent")};
}

FamilyTextKey Keys::SaveLevel(std::string_view stem) { return {Join(stem, "Level")}; }

std::string Keys::GeneratedStem(bool daily, std::string_view setName) {
  // The daily puzzle ignores the set, so all sets share one saved game, while endless play keeps
  // one per set: "Easy" gives "EndlessEasy", and SetSave then makes "EndlessEasySave".
  return daily ? std::string("Daily") : "Endless" + std::string(setName);
}

std::vector<std::string_view> Keys::FixedKeyNames() {
  // This list is kept by hand: a new fixed key must be added here too, as the compiler will not
  // notice its absence. House0, Theme1 and Theme2 are left out because the shop entries appended
  // below already hold their texts.
  std::vector<std::string_view> names{Score.name,
                                      Money.name,
                                      Turns.name,
                                      TipsUsed.name,
                                      Tut.name,
                                      FirstAd.name,
                                      HardHelp.name,
                                      InvisHelp.name,
                                      GreedyHelp.name,
                                      Clockwise.name,
                                      AnimEnabled.name,
                                      Sound.name,
                                      Music.name,
                                      CurrentHouse.name,
                                      CurrentTheme.name,
                                      LastVisit.name,
                                      LastVisitCount.name,
                                      Rated.name,
                                      RateSug.name,
                                      SharedUnpaudesed.name,
                                      AdDate.name,
                                      AdDrDate.name,
                                      FromEEA.name,
                                      EAAConsented.name,
                                      NPA.name,
                                      RecentPlays.name,
                                      DailySolved.name,
                                      ColorBlindPalette.name,
                                      HighContrast.name,
                                      TextSize.name,
                                      EndlessSet.name,
                                      LastPlayedSet.name};
  names.insert(names.end(), ShopEntryNames.begin(), ShopEntryNames.end());
  for (const IntKey& achievement : AchievementKeys) names.push_back(achievement.name);
  return names;
}

FamilyTextKey Keys::SetPlay(std::string_view setName) { return {Join(setName, "Play")}; }

}  // namespace sparkhollow::state
