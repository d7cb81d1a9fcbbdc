#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/preference_store.h"
#include "state/int_key.h"

namespace sparkhollow::state {

// The first values a fresh install gets, written at every start of the main menu for the keys
// that are missing; a key that exists, with whatever type and value, is never changed. A menu start
// writes them in three places:
//   1. right after starting the connectivity check, before the theme and the daily visit count:
//      WriteFirstRunDefaults, the thirteen set "Done" keys up to and including "animEnabled";
//   2. when the sound and music objects are first created: "Sound" and "Music" through
//      WriteFirstValueIfAbsent;
//   3. right after creating those objects: WritePromotionDateDefaults, "AdDate" and "AdDrDate".
// "FromEEA" is not a default: the consent check at the end of the menu start rewrites it each time.
// Dates come in already formatted, so this layer never reads a clock.

// Writes the missing keys of the first stage, in this order: "EasyDone" ... "KidsDone" in set
// order, "Score", "Money", "Turns", "TipsUsed", "LastVisit" (today, "YYYY-MM-DD"),
// "LastVisitCount", "Clockwise", "CurrentHouse", "house0", "CurrentTheme", "theme1",
// "animEnabled"; returns the keys written, in the order written.
std::vector<std::string> WriteFirstRunDefaults(platform::PreferenceStore& store,
                                               std::string_view today);

// Writes "AdDate" and then "AdDrDate" when missing, both as the moment three days before now
// ("YYYY-MM-DDTHH:MM:SS"); returns the keys written, in the order written.
std::vector<std::string> WritePromotionDateDefaults(platform::PreferenceStore& store,
                                                    std::string_view threeDaysAgo);

// Writes the key's first value when the key is missing (the sound and music objects use it for
// "Sound" and "Music"); returns whether it wrote. A key without a first value is never written.
bool WriteFirstValueIfAbsent(platform::PreferenceStore& store, const IntKey& key);

// Every key a fresh install holds after its first main-menu start, once the sound and music
// objects and the consent check have run; the list is a set, not the order of the writes.
std::vector<std::string> FreshInstallKeys();

}  // namespace sparkhollow::state
