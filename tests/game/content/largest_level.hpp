#pragma once

#include <map>
#include <string>

namespace content_test {

using KindCounts = std::map<std::string, int>;

// What the largest levels the level creator can build ask of the scene: for every bit kind the
// most bits of that kind one level holds (its pieces and its level-number or bonus-intro piece),
// and the longest track. Covers the premade levels of both level data assets and every level the
// difficulty schedule can generate, counting a piece as often as the picks may repeat it.
struct LargestLevel {
  KindCounts Bits;
  float TrackLength = 0;
};

// Reads the piece folders, the digit pieces, the bonus-intro piece and the level data from the
// asset database; needs LevelPiece registered and a current scene to instantiate into.
LargestLevel FindLargestLevel();

}  // namespace content_test
