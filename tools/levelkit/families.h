// Board shapes by family, each with an idea a player recognises: rooms joined by
// narrow bridges, mirror-symmetric figures, spiral tracks, and spines whose spurs
// must be taken in the right order. Floors, with start markers where the shape
// suggests starts (the ends of a spiral); the caller picks the start.
#pragma once

#include <string>
#include <vector>

#include "tools/levelkit/level.h"
#include "tools/levelkit/prng.h"

namespace Levelkit {

enum class Family { Rooms, Symmetric, Spiral, Spurs };
// Every family, and those that make boards of the first pool's size with a point:
// a short spiral is a track any player just follows.
inline const std::vector<Family> kFamilies = {Family::Rooms, Family::Symmetric, Family::Spiral, Family::Spurs};
inline const std::vector<Family> kSmallFamilies = {Family::Rooms, Family::Symmetric, Family::Spurs};

std::string FamilyName(Family f);

// One random board of the family; `large` asks for the bigger boards of the second
// pool. May come out empty or too big: the caller checks and asks again.
Level FamilyBoard(Family f, Prng& rng, bool large);

// Shrinks the board to the floor's bounding box, moving the markers along.
Level Crop(const Level& in);

}  // namespace Levelkit
