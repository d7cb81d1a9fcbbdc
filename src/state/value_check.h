#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace sparkhollow::state {

// The largest number a counter (score, coins, turns) may hold.
inline constexpr std::int32_t MaxCount = 2147483647;

// How a stored number outside its key's range reads.
enum class OutOfRange {
  Nearest,  // as the nearest end of the range: a count stays as large or as small as it can be
  Lowest,   // as the lowest value: an on-off switch holding anything but 1 is off
};

// What an integer key may hold: its first value, the range its stored values must lie in, and
// how a value outside it reads.
struct IntRule {
  std::optional<std::int32_t> first;
  std::int32_t min;
  std::int32_t max;
  OutOfRange outside = OutOfRange::Nearest;
};

// What a text key may hold: its first value and, when not empty, the only texts it may hold.
struct TextRule {
  std::optional<std::string_view> first;
  std::span<const std::string_view> choices;
};

// The key's integer read by its rule: 0 when absent; a text where the number belongs gives the
// first value (the lowest allowed one when the key has none), a number outside the range as its
// rule says. Either repair is written to `log` (when given) as a warning naming the key.
std::int32_t ReadInt(const platform::PreferenceStore& store, std::string_view name,
                     const IntRule& rule, platform::Log* log);

// The key's text read by its rule: the first value (or the empty text) when absent, and also,
// with a warning naming the key, when it holds a number or a text not among its choices.
std::string ReadText(const platform::PreferenceStore& store, std::string_view name,
                     const TextRule& rule, platform::Log* log);

// True when the flag's key exists; a value other than the integer 1 is warned about in `log`.
bool CheckFlag(const platform::PreferenceStore& store, std::string_view name, platform::Log& log);

// `value` plus `amount`, held inside the rule's range: a sum past either end stops there.
std::int32_t SaturatedSum(std::int32_t value, std::int64_t amount, const IntRule& rule);

// A stored text as a log line can show it: quoted as the log quotes outside text, long texts cut
// short.
std::string QuotedForLog(std::string_view text);

}  // namespace sparkhollow::state
