#pragma once

namespace sparkhollow {

// The tutorial board's solution angles, row by row from the top: the hint sets a cell to its
// entry, and the level tool checks the tutorial file against them.
inline constexpr int kTutorialAngles[5][5] = {
    {0, 270, 180, 0, 0}, {0, 90, 0, 0, 0}, {0, 270, 0, 0, 180},
    {0, 0, 180, 0, 90},  {0, 0, 0, 0, 90},
};

}  // namespace sparkhollow
