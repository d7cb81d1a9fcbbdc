/*
 * Checks what reading a preference gives when the stored value is missing, of the wrong type or
 * out of range, and whether the log then names the key. Each case has its own memory store and
 * log: Put writes the raw value past the key's rules, then Get, Has or Add goes through the key.
 * The last test covers how a damaged text is quoted for the log.
 */
#include "state/value_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "platform/log.h"
#include "platform/memory_preference_store.h"
#include "state/preference_keys.h"

namespace sparkhollow::state {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using Stored = std::variant<std::monostate, std::int32_t, std::string>;

// The empty alternative matches neither line and writes nothing, which is how a case leaves its
// key absent.
void Put(platform::PreferenceStore& store, std::string_view key, const Stored& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) store.SetInt(key, *number);
  if (const auto* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
}

TEST(StoredNumbers, ReadInsideTheirKeysRangeWithAWarningNamingTheKey) {
  struct Case {
    FamilyIntKey key;
    Stored stored;
    std::int32_t reads;
    bool warns;
  };
  // A number out of range moves to the nearer end, so 151 for "Kids" reads as 150, unless the key
  // asks for the lowest, where 7 reads as 0. A text is not parsed: "12" under Money gives the
  // first value, 0. A missing key gives that value too, but without a warning.
  const Case cases[] = {
      {{"Money", 0, 0, MaxCount}, {}, 0, false},
      {{"Money", 0, 0, MaxCount}, kMax, kMax, false},
      {{"Money", 0, 0, MaxCount}, kMin, 0, true},
      {{"Money", 0, 0, MaxCount}, std::string("12"), 0, true},
      {{"LastVisitCount", 1, 1, MaxCount}, std::string("abc"), 1, true},
      {{"LastVisitCount", 1, 1, MaxCount}, -3, 1, true},
      // A switch holding anything but 1 is off, as the game has always read it.
      {{"Sound", 1, 0, 1, OutOfRange::Lowest}, 1, 1, false},
      {{"Sound", 1, 0, 1, OutOfRange::Lowest}, 7, 0, true},
      {{"Sound", 1, 0, 1, OutOfRange::Lowest}, std::string("on"), 1, true},
      {Keys::SetDone("Kids"), 151, 150, true},
      {Keys::SetDone("Kids"), 150, 150, false},
      {Keys::SetDone("VeryHard"), kMax, 125, true},
      {Keys::LevelBest("4-9"), 1501, 1500, true},
      {Keys::LevelBest("13-1"), 200, 200, false},
      {{std::string(Keys::NPA.name), std::nullopt, 0, 1}, 9, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.name + " " + std::to_string(c.reads));
    platform::MemoryPreferenceStore store;
    platform::MemoryLog log;
    Put(store, c.key.name, c.stored);
    EXPECT_EQ(Get(store, c.key, log), c.reads);
    EXPECT_EQ(Get(store, c.key), c.reads) << "the same without a log";
    // The quotes are part of the search, so the log must hold the whole key name in quotes.
    EXPECT_EQ(log.Contains("\"" + c.key.name + "\""), c.warns);
  }
}

TEST(StoredNumbers, SumsStopAtTheEndsOfTheRange) {
  struct Case {
    std::int32_t stored;
    // Wider than the stored number, so an amount may lie far outside its range.
    std::int64_t amount;
    std::int32_t after;
  };
  // The stored number is brought into range before the amount is added: -50 counts as 0, so adding
  // 20 gives 20, not 0. The sum is then held to the range as well, so 5 less 20 ends at 0.
  for (const Case c : {Case{kMax, 20, kMax}, Case{kMax - 10, 250, kMax}, Case{5, -20, 0},
                       Case{-50, 20, 20}, Case{0, std::numeric_limits<std::int64_t>::max(), kMax},
                       Case{10, std::numeric_limits<std::int64_t>::min(), 0}, Case{7, 5, 12}}) {
    platform::MemoryPreferenceStore store;
    platform::MemoryLog log;
    store.SetInt(Keys::Money.name, c.stored);
    EXPECT_EQ(Add(store, Keys::Money, c.amount, log), c.after) << c.stored << " + " << c.amount;
    // The value returned must also be the one stored.
    EXPECT_EQ(store.GetInt(Keys::Money.name), c.after) << c.stored << " + " << c.amount;
  }
}

TEST(StoredTexts, AChoiceKeyReadsOneOfItsChoicesOrItsFirstValue) {
  struct Case {
    Stored stored;
    std::string reads;
    bool warns;
  };
  // "theme2" is a real entry, but not among the choices of this key. An empty text is a stored
  // value, so it draws a warning where a missing key does not.
  const Case cases[] = {
      {{}, "house0", false},
      {std::string("house8"), "house8", false},
      {std::string("house99"), "house0", true},
      {std::string("theme2"), "house0", true},
      {std::string(""), "house0", true},
      {4, "house0", true},
  };
  for (const Case& c : cases) {
    platform::MemoryPreferenceStore store;
    platform::MemoryLog log;
    Put(store, Keys::CurrentHouse.name, c.stored);
    EXPECT_EQ(Get(store, Keys::CurrentHouse, log), c.reads);
    EXPECT_EQ(log.Contains("\"CurrentHouse\""), c.warns) << c.reads;
  }
  // A date has no choices: any text reads as it is (its reader judges it).
  platform::MemoryPreferenceStore store;
  platform::MemoryLog log;
  store.SetString(Keys::LastVisit.name, "not a date");
  EXPECT_EQ(Get(store, Keys::LastVisit, log), "not a date");
  EXPECT_FALSE(log.Contains("LastVisit"));
}

TEST(StoredFlags, AnyValueCountsAsSetAndAnythingButOneIsWarnedAbout) {
  struct Case {
    Stored stored;
    bool set;
    bool warns;
  };
  // Presence decides, not the value: a stored 0 still counts as set and only adds a warning.
  for (const Case& c : {Case{{}, false, false}, Case{1, true, false}, Case{0, true, true},
                        Case{std::string("yes"), true, true}}) {
    platform::MemoryPreferenceStore store;
    platform::MemoryLog log;
    Put(store, Keys::Tut.name, c.stored);
    EXPECT_EQ(Has(store, Keys::Tut, log), c.set);
    EXPECT_EQ(log.Contains("\"Tut\""), c.warns);
  }
}

TEST(StoredTexts, TheLogShowsADamagedTextQuotedAndCut) {
  EXPECT_EQ(QuotedForLog("abc"), "\"abc\"");
  EXPECT_EQ(QuotedForLog("a\"b\\c"), "\"a\\\"b\\\\c\"");
  // The length of 6 keeps the zero byte and what follows it; without it the string would end after
  // b.
  EXPECT_EQ(QuotedForLog(std::string("a\nb\0c\x1b", 6)), "\"a\\nb\\x00c\\x1b\"");
  // Of 100 characters 40 are kept, and the dots stand outside the closing quote, so they cannot be
  // taken for part of the text.
  EXPECT_EQ(QuotedForLog(std::string(100, 'x')), "\"" + std::string(40, 'x') + "\"...");
}

}  // namespace
}  // namespace sparkhollow::state
