#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "state/value_check.h"

namespace sparkhollow::state {

// A stored text: its key text, where it is fixed its first value (dates have none here, as their
// first value comes from the clock), and, for a choice among names, the names it may hold.
template <typename Name>
struct BasicTextKey {
  Name name;
  std::optional<std::string_view> first = std::nullopt;
  std::span<const std::string_view> choices = {};

  // The first value and the choices, for the checks.
  constexpr TextRule Rule() const { return {first, choices}; }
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

// The key's text: the first value (or the empty text) when it is absent, holds a number or holds
// a text that is none of its choices (see ReadText).
template <typename Name>
std::string Get(const platform::PreferenceStore& store, const BasicTextKey<Name>& key) {
  return ReadText(store, key.name, key.Rule(), nullptr);
}

// The key's text as Get reads it, with a warning in `log` naming the key when the stored value
// had to be replaced.
template <typename Name>
std::string Get(const platform::PreferenceStore& store, const BasicTextKey<Name>& key,
                platform::Log& log) {
  return ReadText(store, key.name, key.Rule(), &log);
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
