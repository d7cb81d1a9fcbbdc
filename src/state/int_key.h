#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/preference_store.h"

namespace sparkhollow::state {

// A stored 32-bit integer: its key text and, where the game gives it one, its first value.
template <typename Name>
struct BasicIntKey {
  Name name;
  std::optional<std::int32_t> first = std::nullopt;
};

// An integer key whose text is fixed in the game.
using IntKey = BasicIntKey<std::string_view>;

// An integer key formed from a set name or a level identifier; it owns its text.
using FamilyIntKey = BasicIntKey<std::string>;

// True when the key holds a value.
template <typename Name>
bool Has(const platform::PreferenceStore& store, const BasicIntKey<Name>& key) {
  return store.HasKey(key.name);
}

// The key's integer, 0 when it is absent.
template <typename Name>
std::int32_t Get(const platform::PreferenceStore& store, const BasicIntKey<Name>& key) {
  return store.GetInt(key.name);
}

// Stores the integer under the key.
template <typename Name>
void Set(platform::PreferenceStore& store, const BasicIntKey<Name>& key, std::int32_t value) {
  store.SetInt(key.name, value);
}

}  // namespace sparkhollow::state
