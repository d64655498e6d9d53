// Small planes for the tests of the side's plane algorithms, written out row by row.
#pragma once

#include <algorithm>
#include <stdexcept>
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
    // An 8-bit plane with the rows given, all as long as the first.
    explicit TestPlane(const PlaneRows& rows)
        : TestPlane(static_cast<LONG>(rows.at(0).size()), static_cast<LONG>(rows.size())) {
        for (size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].size() != rows[0].size())
                throw std::invalid_argument("the rows of a test plane differ in length");
            std::copy(rows[row].begin(), rows[row].end(), At(static_cast<LONG>(row), 0));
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
