#pragma once

#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "state/value_check.h"

namespace sparkhollow::state {

// A stored flag whose presence is what counts; it is written as the integer 1. `first` says
// whether a fresh install holds it after the first menu start.
template <typename Name>
struct BasicFlagKey {
  Name name;
  bool first = false;
};

// A flag key whose text is fixed in the game.
using FlagKey = BasicFlagKey<std::string_view>;

// A flag key formed from a name (set, level identifier or shop entry); it owns its text.
using FamilyFlagKey = BasicFlagKey<std::string>;

// True when the flag is set, that is when its key exists with any value.
template <typename Name>
bool Has(const platform::PreferenceStore& store, const BasicFlagKey<Name>& key) {
  return store.HasKey(key.name);
}

// True when the flag is set, as Has says; a flag holding anything but the integer 1 still counts
// as set (it was set, then damaged), with a warning in `log` naming the key.
template <typename Name>
bool Has(const platform::PreferenceStore& store, const BasicFlagKey<Name>& key,
         platform::Log& log) {
  return CheckFlag(store, key.name, log);
}

// Sets the flag by storing 1 under its key.
template <typename Name>
void Set(platform::PreferenceStore& store, const BasicFlagKey<Name>& key) {
  store.SetInt(key.name, 1);
}

}  // namespace sparkhollow::state
