/*
 * Computes where the bits of a piece go for three arrangements: a ring, a solid block and a text
 * pattern. Each function reads only its arguments and returns a fresh list built through Bit, in
 * an order fixed by its loops, so equal input gives an equal list.
 */
#include "game/level/piece_layouts.hpp"

#include <cmath>

#include "engine/math/quaternion.hpp"

namespace pluxo {

namespace {

LevelPieceBlueprint Bit(const std::string& kind, engine::Vector3 pos, engine::Quaternion rot, engine::Vector3 scale) {
  LevelPieceBlueprint b;
  b.Kind = kind;
  b.Pos = pos;
  b.Rot = rot;
  b.Scale = scale;
  return b;
}

}  // namespace

std::vector<LevelPieceBlueprint> LayOutRing(const CirclePieceCreator& ring, int count, float startAngle,
                                            const std::string& kind) {
  const float y = ring.Offsets.y + ring.Scales.y / 2;
  // Without a radius or an angle step the ring collapses to one unrotated bit at its centre,
  // whatever count says. This also keeps the division by Angle below away from zero.
  if (ring.Radius <= 0 || ring.Angle <= 0)
    return {Bit(kind, {ring.Offsets.x, y, ring.Offsets.z}, engine::Quaternion::identity(), ring.Scales)};
  // The small addend rescues a quotient that rounding left just under a whole number. An Angle of
  // 45 gives 8 bits; 400 floors to 0 and is raised to 1.
  if (count <= 0) count = std::max(1, static_cast<int>(std::floor(360.0 / ring.Angle + 1e-6)));
  std::vector<LevelPieceBlueprint> bits;
  bits.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Worked out from the index in double rather than summed step by step, so rounding errors do
    // not build up along the ring.
    const double degrees = static_cast<double>(startAngle) + static_cast<double>(ring.Angle) * i;
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    engine::Vector3 pos(ring.Offsets.x + ring.Radius * static_cast<float>(std::sin(radians)), y,
                        ring.Offsets.z + ring.Radius * static_cast<float>(std::cos(radians)));
    auto rot = ring.RotateBits ? engine::Quaternion::Euler(0, static_cast<float>(std::fmod(degrees, 360.0)), 0)
                               : engine::Quaternion::identity();
    bits.push_back(Bit(kind, pos, rot, ring.Scales));
  }
  return bits;
}

std::vector<LevelPieceBlueprint> LayOutBlock(const CubePieceCreator& block, const std::string& kind) {
  std::vector<LevelPieceBlueprint> bits;
  const auto& d = block.Dimensions;
  const engine::Vector3& s = block.Scales;
  // Layers are outermost, then z, then x. A dimension of zero or less leaves the list empty.
  for (int j = 0; j < d[1]; ++j)
    for (int k = 0; k < d[2]; ++k)
      for (int i = 0; i < d[0]; ++i) {
        // Centring by half of d - 1: three bits get the factors -1, 0 and 1, two get -0.5 and 0.5.
        engine::Vector3 pos(block.Offsets.x + (static_cast<float>(i) - static_cast<float>(d[0] - 1) / 2.0f) * s.x,
                            block.Offsets.y + s.y / 2 + static_cast<float>(j) * s.y,
                            block.Offsets.z + (static_cast<float>(k) - static_cast<float>(d[2] - 1) / 2.0f) * s.z);
        bits.push_back(Bit(kind, pos, engine::Quaternion::identity(), s));
      }
  return bits;
}

std::vector<LevelPieceBlueprint> LayOutPattern(const std::vector<std::string>& rows, float pitchX, float pitchZ,
                                               engine::Vector3 offsets, engine::Vector3 scales,
                                               const std::string& kind) {
  std::vector<LevelPieceBlueprint> bits;
  size_t columns = 0;
  // The longest row sets the centre column, so shorter rows share its first column instead of
  // being centred on their own.
  for (const auto& row : rows) columns = std::max(columns, row.size());
  const float midColumn = (static_cast<float>(columns) - 1) / 2.0f;
  const float midRow = (static_cast<float>(rows.size()) - 1) / 2.0f;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] == '.' || rows[r][c] == ' ') continue;
      // Row numbers grow towards -z: three rows at a pitch of 0.05 lie at +0.05, 0 and -0.05 from
      // the offset.
      engine::Vector3 pos(offsets.x + (static_cast<float>(c) - midColumn) * pitchX, offsets.y + scales.y / 2,
                          offsets.z + (midRow - static_cast<float>(r)) * pitchZ);
      bits.push_back(Bit(kind, pos, engine::Quaternion::identity(), scales));
    }
  return bits;
}

}  // namespace pluxo
