#include "screens/continue_game.h"

#include <string>

#include "board/difficulties.h"
#include "state/preference_keys.h"

namespace sparkhollow::screens {

std::optional<LevelId> GameToContinue(const platform::PreferenceStore& store) {
  if (!state::Has(store, state::Keys::Tut)) return std::nullopt;
  const std::optional<Difficulties> set =
      DifficultiesFromName(state::Get(store, state::Keys::LastPlayedSet));
  if (!set) return std::nullopt;
  const std::string name(DifficultiesName(*set));
  if (!state::Has(store, state::Keys::SetSave(name))) return std::nullopt;
  // The saved game belongs to the set's current level, one past the last one solved.
  const int current = state::Get(store, state::Keys::SetDone(name)) + 1;
  if (current > LevelSetOf(*set).levelCount) return std::nullopt;
  return LevelId{*set, current};
}

}  // namespace sparkhollow::screens
