#pragma once

#include <string>
#include <string_view>

#include "platform/preference_store.h"

namespace sparkhollow::services {

// What the rating prompt does after a solved level.
struct RatingOffer {
  bool offer = false;       // the prompt is shown
  std::string rememberKey;  // set once it has been shown, so it is not offered again ("" for none)
};

// When the rating prompt follows a solved level of `set`: never once the player has rated the
// game or the set has asked already; on reaching level 75 of a set; and at the end of a set (to
// the next set, or the end of the pack), which is remembered for the set. `nextNumber` is the
// number after the solved level's, in its own set.
RatingOffer RatingAfterLevel(const platform::PreferenceStore& store, std::string_view set,
                             int nextNumber, bool setFinished, bool packFinished);

}  // namespace sparkhollow::services
