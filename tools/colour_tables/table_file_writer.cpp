#include "table_file_writer.h"

#include <stdexcept>

#include <zlib.h>

namespace colour_tables {
namespace {

constexpr int kOutsidePlanesInRecord = 4;
constexpr int kPlane4 = 4;
constexpr int kPointsPerPlane4Record = 4;

void AppendLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Four inks as a record: their four cyan bytes, then magenta, then yellow.
void AppendRecord(std::vector<uint8_t>& bytes, const Ink (&inks)[4]) {
    for (int Ink::*colour : {&Ink::cyan, &Ink::magenta, &Ink::yellow}) {
        for (const Ink& ink : inks) {
            bytes.push_back(static_cast<uint8_t>(ink.*colour));
        }
    }
}

// Planes 0-3 at one grid point.
void AppendGridRecord(std::vector<uint8_t>& bytes, const GridInk& ink, int i, int j, int k) {
    Ink planes[kOutsidePlanesInRecord];
    for (int plane = 0; plane < kOutsidePlanesInRecord; ++plane) {
        planes[plane] = ink(plane, i, j, k);
    }
    AppendRecord(bytes, planes);
}

// Plane 4 at four blue points from k; points past the grid are 0.
void AppendPlane4Record(std::vector<uint8_t>& bytes, const GridInk& ink, int points, int i, int j,
                        int k) {
    Ink group[kPointsPerPlane4Record]{};
    for (int n = 0; n < kPointsPerPlane4Record && k + n < points; ++n) {
        group[n] = ink(kPlane4, i, j, k + n);
    }
    AppendRecord(bytes, group);
}

}  // namespace

std::vector<uint8_t> TableFileBytes(int step, bool withPlane4, const GridInk& ink) {
    const int points = 256 / step + 1;
    std::vector<uint8_t> bytes;
    AppendLittleEndian(bytes, static_cast<uint64_t>(step), 8);
    AppendLittleEndian(bytes, 0, 4);
    for (int i = 0; i < points; ++i) {
        for (int j = 0; j < points; ++j) {
            for (int k = 0; k < points; ++k) {
                AppendGridRecord(bytes, ink, i, j, k);
            }
        }
    }
    if (withPlane4) {
        for (int i = 0; i < points; ++i) {
            for (int j = 0; j < points; ++j) {
                for (int k = 0; k < points; k += kPointsPerPlane4Record) {
                    AppendPlane4Record(bytes, ink, points, i, j, k);
                }
            }
        }
    }
    return bytes;
}

std::vector<uint8_t> Deflate(std::span<const uint8_t> bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> compressed(size);
    if (compress2(compressed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib could not compress the table");
    }
    compressed.resize(size);
    return compressed;
}

}  // namespace colour_tables
