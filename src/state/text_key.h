#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/preference_store.h"

namespace sparkhollow::state {

// A stored text: its key text and, where it is fixed, its first value (dates have none here, as
// their first value comes from the clock).
template <typename Name>
struct BasicTextKey {
  Name name;
  std::optional<std::string_view> first = std::nullopt;
};

// A text key whose text is fixed in the game.
using TextKey = BasicTextKey<std::string_view>;

// A text key formed from a set name; it owns its text.
using FamilyTextKey = BasicTextKey<std::string>;

// True when the key holds a value.
template <typename Name>
bool Has(const platform::PreferenceStore& store, const BasicTextKey<Name>& key) {
  return store.HasKey(key.name);
}

// The key's text, empty when it is absent.
template <typename Name>
std::string Get(const platform::PreferenceStore& store, const BasicTextKey<Name>& key) {
  return store.GetString(key.name);
}

// Stores the text under the key.
template <typename Name>
void Set(platform::PreferenceStore& store, const BasicTextKey<Name>& key, std::string_view value) {
  store.SetString(key.name, value);
}

// Removes the key (only a set's saved game is ever removed).
template <typename Name>
void Delete(platform::PreferenceStore& store, const BasicTextKey<Name>& key) {
  store.DeleteKey(key.name);
}

}  // namespace sparkhollow::state
