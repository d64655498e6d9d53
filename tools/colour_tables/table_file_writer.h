// Writes outside colour-match table files: a 12-byte header with the grid step, one 12-byte
// record per grid point (cyan, magenta and yellow of planes 0-3; red outermost, blue
// innermost), then for the alternative film the plane-4 records (four blue points a record),
// all compressed with zlib.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "colour_model.h"

namespace colour_tables {

// The ink of a plane at grid point (i, j, k), which stands for red i x step, green j x step
// and blue k x step.
using GridInk = std::function<Ink(int plane, int i, int j, int k)>;

// The file's bytes before compression, for a step that divides 256.
std::vector<uint8_t> TableFileBytes(int step, bool withPlane4, const GridInk& ink);

// The bytes as a zlib stream.
std::vector<uint8_t> Deflate(std::span<const uint8_t> bytes);

}  // namespace colour_tables
