#pragma once

#include <cstdint>

#include "board/difficulties.h"

namespace sparkhollow::screens {

// The number of levels of a set (150, 125 or 75; the table of the level sets), or 0 for a value
// that names no set.
inline std::int32_t GetLevelCount(Difficulties diff) {
  return DifficultiesFromValue(static_cast<std::int32_t>(diff)) ? LevelSetOf(diff).levelCount : 0;
}

}  // namespace sparkhollow::screens
