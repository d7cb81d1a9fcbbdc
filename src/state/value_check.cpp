/*
 * Turns whatever the preference store holds into a value the key's rule allows. Each read asks for
 * the stored kind first and calls the getter for that kind only after that. The store is never
 * written: a repair exists only in the returned value, so a damaged entry stays as it is, and is
 * reported again at the next logged read, until a caller stores something new.
 */
#include "state/value_check.h"

#include <algorithm>

namespace sparkhollow::state {

namespace {

// A damaged value can be a whole saved board or worse; the log needs only its start.
constexpr std::size_t kShownBytes = 40;

std::string Range(const IntRule& rule) {
  return std::to_string(rule.min) + " to " + std::to_string(rule.max);
}

// A key without a first value falls back to its lowest one: a range of 0 to 2 gives 0. The clamp
// needs min to be no greater than max.
std::int32_t Fallback(const IntRule& rule) {
  return std::clamp(rule.first.value_or(rule.min), rule.min, rule.max);
}

}  // namespace

std::string QuotedForLog(std::string_view text) {
  std::string quoted = platform::Quoted(text.substr(0, kShownBytes));
  // The dots follow the quoted part, so they cannot be taken for stored text; exactly 40 bytes are
  // shown whole, without dots.
  if (text.size() > kShownBytes) quoted += "...";
  return quoted;
}

std::int32_t ReadInt(const platform::PreferenceStore& store, std::string_view name,
                     const IntRule& rule, platform::Log* log) {
  switch (store.KindOf(name)) {
    case platform::StoredKind::Absent:
      // Absence is normal, so it gives no warning, and it skips the rule: EndlessSet reads as 0
      // when absent although its range starts at 1.
      return 0;
    case platform::StoredKind::Text: {
      const std::int32_t fallback = Fallback(rule);
      if (log != nullptr) {
        log->Warning("The preference " + QuotedForLog(name) + " holds the text " +
                     QuotedForLog(store.GetString(name)) + " where a number belongs; it reads as " +
                     std::to_string(fallback));
      }
      return fallback;
    }
    case platform::StoredKind::Int:
      break;
  }
  const std::int32_t stored = store.GetInt(name);
  // With Lowest, a stored 5 in a range of 0 to 1 reads as 0; with Nearest it reads as 1. A
  // negative number gives 0 either way.
  const std::int32_t value =
      rule.outside == OutOfRange::Lowest && (stored < rule.min || stored > rule.max)
          ? rule.min
          : std::clamp(stored, rule.min, rule.max);
  if (value != stored && log != nullptr) {
    log->Warning("The preference " + QuotedForLog(name) + " holds " + std::to_string(stored) +
                 ", outside " + Range(rule) + "; it reads as " + std::to_string(value));
  }
  return value;
}

std::string ReadText(const platform::PreferenceStore& store, std::string_view name,
                     const TextRule& rule, platform::Log* log) {
  const std::string fallback(rule.first.value_or(std::string_view()));
  switch (store.KindOf(name)) {
    case platform::StoredKind::Absent:
      return fallback;
    case platform::StoredKind::Int:
      if (log != nullptr) {
        log->Warning("The preference " + QuotedForLog(name) + " holds the number " +
                     std::to_string(store.GetInt(name)) + " where a text belongs; it reads as " +
                     QuotedForLog(fallback));
      }
      return fallback;
    case platform::StoredKind::Text:
      break;
  }
  std::string text = store.GetString(name);
  // Without choices any text passes, even an empty one. Otherwise the match is exact: "theme9"
  // under CurrentTheme reads as "theme1", while LastPlayedSet, having no first value, falls back
  // to the empty text.
  if (rule.choices.empty() || std::ranges::find(rule.choices, text) != rule.choices.end()) {
    return text;
  }
  if (log != nullptr) {
    log->Warning("The preference " + QuotedForLog(name) + " holds " + QuotedForLog(text) +
                 ", which is none of its choices; it reads as " + QuotedForLog(fallback));
  }
  return fallback;
}

bool CheckFlag(const platform::PreferenceStore& store, std::string_view name, platform::Log& log) {
  switch (store.KindOf(name)) {
    case platform::StoredKind::Absent:
      return false;
    case platform::StoredKind::Int:
      if (store.GetInt(name) == 1) return true;
      log.Warning("The flag " + QuotedForLog(name) + " holds " +
                  std::to_string(store.GetInt(name)) + " where 1 belongs; it counts as set");
      return true;
    case platform::StoredKind::Text:
      log.Warning("The flag " + QuotedForLog(name) + " holds the text " +
                  QuotedForLog(store.GetString(name)) + " where 1 belongs; it counts as set");
      return true;
  }
  // A kind without a case above counts as set too, since only absence means unset.
  return true;
}

std::int32_t SaturatedSum(std::int32_t value, std::int64_t amount, const IntRule& rule) {
  // Any amount past this moves a 32-bit value to an end of its range anyway; with it, the sum
  // itself cannot overflow.
  constexpr std::int64_t kFarthest = std::int64_t{1} << 32;
  const std::int64_t sum =
      static_cast<std::int64_t>(value) + std::clamp(amount, -kFarthest, kFarthest);
  // Clamping before the cast keeps the result within 32 bits. In a range from 0 to MaxCount, 5
  // plus -8 stops at 0, and MaxCount plus 1 stays at MaxCount.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, rule.min, rule.max));
}

}  // namespace sparkhollow::state
