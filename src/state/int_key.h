#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "state/value_check.h"

namespace sparkhollow::state {

// A stored 32-bit integer: its key text, where the game gives it one its first value, and the
// range a stored value must lie in.
template <typename Name>
struct BasicIntKey {
  Name name;
  std::optional<std::int32_t> first = std::nullopt;
  std::int32_t min = 0;
  std::int32_t max = MaxCount;
  OutOfRange outside = OutOfRange::Nearest;

  // The first value and the range, for the checks.
  constexpr IntRule Rule() const { return {first, min, max, outside}; }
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

// The key's integer inside its range, 0 when it is absent: a damaged value reads as the nearest
// end of the range, a text as the first value (see ReadInt).
template <typename Name>
std::int32_t Get(const platform::PreferenceStore& store, const BasicIntKey<Name>& key) {
  return ReadInt(store, key.name, key.Rule(), nullptr);
}

// The key's integer as Get reads it, with a warning in `log` naming the key when the stored
// value had to be repaired.
template <typename Name>
std::int32_t Get(const platform::PreferenceStore& store, const BasicIntKey<Name>& key,
                 platform::Log& log) {
  return ReadInt(store, key.name, key.Rule(), &log);
}

// Stores the integer under the key.
template <typename Name>
void Set(platform::PreferenceStore& store, const BasicIntKey<Name>& key, std::int32_t value) {
  store.SetInt(key.name, value);
}

// Adds `amount` (negative to take away) to the key's value as Get reads it, stopping at the
// ends of its range, stores the result and returns it.
template <typename Name>
std::int32_t Add(platform::PreferenceStore& store, const BasicIntKey<Name>& key,
                 std::int64_t amount, platform::Log& log) {
  const std::int32_t value = SaturatedSum(Get(store, key, log), amount, key.Rule());
  store.SetInt(key.name, value);
  return value;
}

}  // namespace sparkhollow::state
