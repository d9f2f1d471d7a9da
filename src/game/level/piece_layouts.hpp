#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.hpp"
#include "game/level/circle_piece_creator.hpp"
#include "game/level/cube_piece_creator.hpp"
#include "game/level/level_piece_blueprint.hpp"

namespace pluxo {

// How the authoring parameters become bits. All layouts lie in the piece's x-z plane with
// their bits standing on y = Offsets.y (a bit's centre is half its height above it).

// Ring: `count` bits, one every `Angle` degrees from `startAngle` (0 is +z, turning towards
// +x), on a circle of `Radius` around Offsets; count 0 means as many as fit in a full turn.
// With `RotateBits` each bit is turned about y by its angle. A radius of 0 gives one bit.
std::vector<LevelPieceBlueprint> LayOutRing(const CirclePieceCreator& ring, int count, float startAngle,
                                            const std::string& kind);

// Block: Dimensions.x × y × z bits of size Scales, touching, centred on Offsets in x and z.
std::vector<LevelPieceBlueprint> LayOutBlock(const CubePieceCreator& block, const std::string& kind);

// Pattern: one bit per mark in `rows` (any character but '.' and ' '), the first row at +z,
// cells `pitchX` × `pitchZ` apart, centred on `offsets`.
std::vector<LevelPieceBlueprint> LayOutPattern(const std::vector<std::string>& rows, float pitchX, float pitchZ,
                                               engine::Vector3 offsets, engine::Vector3 scales,
                                               const std::string& kind);

}  // namespace pluxo
