/*
 * Tests which player language is shown the promotion, and after which levels the rating prompt is
 * offered and with which key to remember. Each rating case builds its own in-memory store and
 * seeds only the flags it names, so no case can see another's.
 */
#include "services/rating.h"

#include <gtest/gtest.h>

#include "platform/memory_preference_store.h"
#include "services/promotion.h"
#include "state/preference_keys.h"

namespace sparkhollow::services {
namespace {

TEST(Promotion, OnlySpanishPlayersSeeIt) {
  EXPECT_TRUE(PromotionShows("Spanish"));
  for (const char* language : {"English", "Brazilian", "Portuguese", ""})
    EXPECT_FALSE(PromotionShows(language)) << language;
}

TEST(Rating, ThePromptFollowsLevel75AndTheEndOfASetUntilThePlayerRates) {
  struct Case {
    const char* what;
    // The level that comes next, so solving level 74 passes 75 here.
    int nextNumber;
    bool setFinished, packFinished, rated, setAsked;
    bool offer;
    // Empty where no key is expected; level 75 makes an offer and still names none.
    const char* remember;
  };
  const Case cases[] = {
      {"an ordinary level", 12, false, false, false, false, false, ""},
      {"level 74 solved", 75, false, false, false, false, true, ""},
      {"the set's end", 1, true, false, false, false, true, "NormalRate"},
      {"the pack's end", 151, false, true, false, false, true, "NormalRate"},
      {"rated already", 75, false, false, true, false, false, ""},
      {"the set asked already", 1, true, false, false, true, false, ""},
  };
  for (const Case& c : cases) {
    platform::MemoryPreferenceStore store;
    if (c.rated) store.SetInt(state::Keys::Rated.name, 1);
    if (c.setAsked) store.SetInt(state::Keys::SetRate("Normal").name, 1);
    const RatingOffer offer =
        RatingAfterLevel(store, "Normal", c.nextNumber, c.setFinished, c.packFinished);
    EXPECT_EQ(offer.offer, c.offer) << c.what;
    EXPECT_EQ(offer.rememberKey, c.remember) << c.what;
  }
}

}  // namespace
}  // namespace sparkhollow::services
