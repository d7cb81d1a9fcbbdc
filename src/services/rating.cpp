/*
 * Decides on the rating prompt from stored keys and the player's progress; the end of a set is
 * tested before level 75, so an offer meeting both is still remembered.
 */
#include "services/rating.h"

#include "state/preference_keys.h"

namespace sparkhollow::services {

RatingOffer RatingAfterLevel(const platform::PreferenceStore& store, std::string_view set,
                             int nextNumber, bool setFinished, bool packFinished) {
  const std::string setKey = state::Keys::SetRate(set).name;
  if (store.HasKey(state::Keys::Rated.name) || store.HasKey(setKey)) return {};
  if (setFinished || packFinished) return {true, setKey};
  if (nextNumber == 75) return {true, ""};
  return {};
}

}  // namespace sparkhollow::services
