// Small planes for the tests of the side's plane algorithms, written out row by row.
#pragma once

#include <vector>

#include <windows.h>

#include "plane.h"

using PlaneRows = std::vector<std::vector<BYTE>>;

class TestPlane {
public:
    // A plane of the size and bytes per pixel, every byte `fill`.
    TestPlane(LONG width, LONG height, LONG pixelBytes = 1, BYTE fill = 0)
        : width_(width),
          height_(height),
          pixelBytes_(pixelBytes),
          bytes_(static_cast<size_t>(width) * height * pixelBytes, fill) {}
    // An 8-bit plane with the rows given.
    explicit TestPlane(const PlaneRows& rows)
        : TestPlane(static_cast<LONG>(rows.at(0).size()), static_cast<LONG>(rows.size())) {
        size_t i = 0;
        for (const std::vector<BYTE>& row : rows) {
            for (BYTE value : row) {
                bytes_[i++] = value;
            }
        }
    }

    Plane View() { return {bytes_.data(), width_, height_, width_ * pixelBytes_}; }
    BYTE* At(LONG row, LONG column) {
        return &bytes_[(static_cast<size_t>(row) * width_ + column) * pixelBytes_];
    }
    std::vector<BYTE>& Bytes() { return bytes_; }
    PlaneRows Rows() const {
        PlaneRows rows;
        for (LONG row = 0; row < height_; ++row) {
            const auto start = bytes_.begin() + static_cast<ptrdiff_t>(row) * width_ * pixelBytes_;
            rows.emplace_back(start, start + width_ * pixelBytes_);
        }
        return rows;
    }

private:
    LONG width_;
    LONG height_;
    LONG pixelBytes_;
    std::vector<BYTE> bytes_;
};
