/*
 * Seeds the preference store with starting values without overwriting anything already there, so a
 * repeated run adds just the keys that are absent. The two bulk writers pass each key through a
 * check-then-write helper inside one transaction and return the names they wrote, in writing
 * order. A single-key variant works outside a transaction, and the last function lists key names
 * without touching a store.
 */
#include "state/first_run_defaults.h"

#include <cstdint>

#include "state/preference_keys.h"

namespace sparkhollow::state {

namespace {

// Presence decides, not value: a stored 0 counts as set and stays. The name is copied into an
// owning string, so the result outlives the caller's view.
void WriteIntIfAbsent(platform::PreferenceStore& store, std::string_view name, std::int32_t value,
                      std::vector<std::string>& written) {
  if (store.HasKey(name)) return;
  store.SetInt(name, value);
  written.emplace_back(name);
}

void WriteTextIfAbsent(platform::PreferenceStore& store, std::string_view name,
                       std::string_view value, std::vector<std::string>& written) {
  if (store.HasKey(name)) return;
  store.SetString(name, value);
  written.emplace_back(name);
}

}  // namespace

// An empty result means every key was already present. Dates come from the caller, so no clock is
// read here.
std::vector<std::string> WriteFirstRunDefaults(platform::PreferenceStore& store,
                                               std::string_view today) {
  std::vector<std::string> written;
  auto transaction = store.Transaction();
  for (std::string_view setName : Keys::SetNames()) {
    const FamilyIntKey done = Keys::SetDone(setName);
    WriteIntIfAbsent(store, done.name, *done.first, written);
  }
  // The first value is dereferenced unchecked, so a key added here must have one.
  for (const IntKey& key : {Keys::Score, Keys::Money, Keys::Turns, Keys::TipsUsed}) {
    WriteIntIfAbsent(store, key.name, *key.first, written);
  }
  WriteTextIfAbsent(store, Keys::LastVisit.name, today, written);
  WriteIntIfAbsent(store, Keys::LastVisitCount.name, *Keys::LastVisitCount.first, written);
  WriteIntIfAbsent(store, Keys::Clockwise.name, *Keys::Clockwise.first, written);
  WriteTextIfAbsent(store, Keys::CurrentHouse.name, *Keys::CurrentHouse.first, written);
  WriteIntIfAbsent(store, Keys::House0.name, 1, written);
  WriteTextIfAbsent(store, Keys::CurrentTheme.name, *Keys::CurrentTheme.first, written);
  WriteIntIfAbsent(store, Keys::Theme1.name, 1, written);
  WriteIntIfAbsent(store, Keys::AnimEnabled.name, *Keys::AnimEnabled.first, written);
  transaction.Commit();
  return written;
}

std::vector<std::string> WritePromotionDateDefaults(platform::PreferenceStore& store,
                                                    std::string_view threeDaysAgo) {
  std::vector<std::string> written;
  auto transaction = store.Transaction();
  WriteTextIfAbsent(store, Keys::AdDate.name, threeDaysAgo, written);
  WriteTextIfAbsent(store, Keys::AdDrDate.name, threeDaysAgo, written);
  transaction.Commit();
  return written;
}

// False covers two cases: the key has no first value, or the store already holds it.
bool WriteFirstValueIfAbsent(platform::PreferenceStore& store, const IntKey& key) {
  if (!key.first || store.HasKey(key.name)) return false;
  store.SetInt(key.name, *key.first);
  return true;
}

// Wider than what WriteFirstRunDefaults writes: it adds the two promotion dates, Sound, Music and
// FromEEA. A default added there needs its name added here by hand.
std::vector<std::string> FreshInstallKeys() {
  std::vector<std::string> keys;
  for (std::string_view setName : Keys::SetNames()) keys.push_back(Keys::SetDone(setName).name);
  for (std::string_view name :
       {Keys::Score.name, Keys::Money.name, Keys::Turns.name, Keys::TipsUsed.name,
        Keys::LastVisit.name, Keys::LastVisitCount.name, Keys::Clockwise.name,
        Keys::CurrentHouse.name, Keys::House0.name, Keys::CurrentTheme.name, Keys::Theme1.name,
        Keys::AnimEnabled.name, Keys::Sound.name, Keys::Music.name, Keys::AdDate.name,
        Keys::AdDrDate.name, Keys::FromEEA.name}) {
    keys.emplace_back(name);
  }
  return keys;
}

}  // namespace sparkhollow::state
