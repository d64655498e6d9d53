// Outside colour-match table files for tests: planes that are linear in the grid index, so that
// every grid point and every interpolation can be worked out by hand, written where a Windows
// path of the test's root puts them.
#pragma once

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>

#include "table_file_writer.h"

// Plane 0 rises (3i, 2j, k), plane 1 falls (192 - 3i, 128 - 2j, 64 - k), plane 2 rises by 3 and
// is 250 at the grid's last point of each axis, plane 3 is flat (7, 8, 9), plane 4 follows blue
// in cyan (3k), red in magenta (2i) and green and blue in yellow (j + k). `lift` is added to
// every value, to tell one table from another.
inline colour_tables::Ink LinearInk(int step, int plane, int i, int j, int k, int lift = 0) {
    const int last = 256 / step;
    const auto rising = [last](int index) { return index == last ? 250 : 3 * index; };
    colour_tables::Ink ink{};
    switch (plane) {
        case 0:
            ink = {3 * i, 2 * j, k};
            break;
        case 1:
            ink = {192 - 3 * i, 128 - 2 * j, 64 - k};
            break;
        case 2:
            ink = {rising(i), rising(j), rising(k)};
            break;
        case 3:
            ink = {7, 8, 9};
            break;
        default:
            ink = {3 * k, 2 * i, j + k};
            break;
    }
    return {ink.cyan + lift, ink.magenta + lift, ink.yellow + lift};
}

inline std::vector<uint8_t> LinearTableBytes(int step, bool withPlane4, int lift = 0) {
    return colour_tables::TableFileBytes(step, withPlane4, [=](int plane, int i, int j, int k) {
        return LinearInk(step, plane, i, j, k, lift);
    });
}

// Writes the bytes as they are at the Windows path, making its folders.
inline void WriteTestFile(const std::u16string& windowsPath, std::span<const uint8_t> bytes) {
    const auto path = platform::HostPath(windowsPath);
    ASSERT_TRUE(path);
    std::filesystem::create_directories(path->parent_path());
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

inline void WriteLinearTable(const std::u16string& windowsPath, int step, bool withPlane4,
                             int lift = 0) {
    WriteTestFile(windowsPath, colour_tables::Deflate(LinearTableBytes(step, withPlane4, lift)));
}
