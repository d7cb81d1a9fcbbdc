#pragma once

#include "board/portable_random.h"

namespace sparkhollow {

// The four angles a scramble draws from.
inline constexpr int kScrambleAngles[4] = {0, 90, 180, 270};

// Turns every element of the board (`GameBoard`), houses and stations too, to an angle drawn from
// kScrambleAngles: one draw from 0 to 3 per element, rows top to bottom, columns left to right.
// Records each angle in GameFieldMixedAngles and gives every element its outs. An unsolved level
// draws with a generator seeded with 1, so it always starts from the same position.
void ScrambleBoard(PortableRandom& random);

// True when the board as it stands, after a power pass, lights every house.
bool LightsEveryHouse();

}  // namespace sparkhollow
