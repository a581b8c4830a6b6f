#pragma once
// Distances to the nearest marked pixel of a bitmap, which the font's signed-distance glyphs are
// made from.

#include <cstdint>
#include <vector>

namespace engine::render::detail {

/// The Euclidean distance to the nearest pixel where `seed` is `wanted`, read at the centre pixel
/// of every step x step block of a w x h bitmap (both multiples of step), row by row; 1e10 when no
/// pixel is `wanted`.
std::vector<float> BlockDistance(const std::vector<std::uint8_t>& seed, std::uint8_t wanted, int w, int h, int step);

}  // namespace engine::render::detail
