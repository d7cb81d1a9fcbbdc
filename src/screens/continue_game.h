#pragma once

#include <optional>

#include "board/level_id.h"
#include "platform/preference_store.h"

namespace sparkhollow::screens {

// The level whose game in progress the main menu's Continue opens: the current level of the set
// played last, when that set keeps a saved game of it. Nothing before the tutorial is done, when
// no set was played yet, or when the set's game was solved or dropped.
std::optional<LevelId> GameToContinue(const platform::PreferenceStore& store);

}  // namespace sparkhollow::screens
