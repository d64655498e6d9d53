// Outside colour-match table files: a zlib stream that inflates to a 12-byte header (the grid
// step as a u64, of which the low 32 bits count, and 4 bytes unused), one 12-byte record per
// grid point (4 cyan bytes for planes 0-3, 4 magenta, 4 yellow; red outermost, blue innermost),
// then, for the alternative film, the plane-4 records: per (red, green) row, records of four
// blue points (4 cyan bytes, 4 magenta, 4 yellow), ceil(n / 4) of them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <windows.h>

#include "colour_table.h"

// The largest inflated file: step 4 with plane 4.
constexpr size_t kLargestTableFileBytes = 12 + 12 * 65 * 65 * 65 + 12 * 65 * 65 * 17;

// Inflates the file into `block`, reading and inflating 16,384 bytes at a time. 0 at the
// stream's end; -1 when the file cannot be read; Z_DATA_ERROR when the stream wants a
// dictionary, is damaged or ends early; Z_BUF_ERROR when it inflates to more than `maxBytes`;
// Z_MEM_ERROR when memory fails.
int InflateFile(HANDLE file, std::vector<BYTE>& block, size_t maxBytes = kLargestTableFileBytes);

struct ColourTableRead {
    std::unique_ptr<ColourTable> table;
    std::string problem;  // why there is no table
};

// The table the inflated bytes hold: the step must be a power of two from 4 to 256 and the
// bytes must hold every record the step implies (the plane-4 records only when asked for).
ColourTableRead ParseColourTable(std::span<const BYTE> bytes, bool withPlane4);
// The table of the file at the path.
ColourTableRead ReadColourTableFile(const WCHAR* path, bool withPlane4);
