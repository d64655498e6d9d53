#include "gdi_engine/brush.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_set>

#include <platform_extensions.h>

#include "gdi_engine/pixel_access.h"

namespace platform::gdi {
namespace {

constexpr ULONG kNotSolid = 0xFFFFFFFF;
constexpr LONG kHatchSize = 8;

// The brushes the engine made, so that a driver's own BRUSHOBJ is never taken for one.
struct Registry {
    std::mutex mutex;
    std::unordered_set<const BRUSHOBJ*> brushes;
};

Registry& EngineBrushes() {
    static Registry registry;
    return registry;
}

const Brush* AsEngineBrush(const BRUSHOBJ* brush) {
    Registry& registry = EngineBrushes();
    std::lock_guard lock(registry.mutex);
    return registry.brushes.contains(brush) ? static_cast<const Brush*>(brush) : nullptr;
}

// Rows of the 8 x 8 hatches, the high bit leftmost: horizontal lines on row 3, vertical ones
// on column 4, diagonals through the corners.
std::array<BYTE, kHatchSize> HatchRows(Hatch hatch) {
    std::array<BYTE, kHatchSize> rows{};
    for (int y = 0; y < kHatchSize; ++y) {
        const BYTE horizontal = y == 3 ? 0xFF : 0;
        const BYTE vertical = 0x08;
        const auto forward = static_cast<BYTE>(0x80 >> y);
        const auto backward = static_cast<BYTE>(0x01 << y);
        switch (hatch) {
            case Hatch::Horizontal:
                rows[y] = horizontal;
                break;
            case Hatch::Vertical:
                rows[y] = vertical;
                break;
            case Hatch::ForwardDiagonal:
                rows[y] = forward;
                break;
            case Hatch::BackwardDiagonal:
                rows[y] = backward;
                break;
            case Hatch::Cross:
                rows[y] = horizontal | vertical;
                break;
            case Hatch::DiagonalCross:
                rows[y] = forward | backward;
                break;
        }
    }
    return rows;
}

LONG Wrap(int64_t value, LONG size) {
    const auto remainder = static_cast<LONG>(value % size);
    return remainder < 0 ? remainder + size : remainder;
}

}  // namespace

Brush::Brush() : BRUSHOBJ{} {
    Registry& registry = EngineBrushes();
    std::lock_guard lock(registry.mutex);
    registry.brushes.insert(this);
}

Brush::~Brush() {
    Registry& registry = EngineBrushes();
    std::lock_guard lock(registry.mutex);
    registry.brushes.erase(this);
}

std::unique_ptr<Brush> Brush::Solid(ULONG value, COLORREF color) {
    std::unique_ptr<Brush> brush(new Brush);
    brush->iSolidColor = value;
    brush->color_ = color & 0xFFFFFF;
    brush->pattern_ = {value};
    return brush;
}

std::unique_ptr<Brush> Brush::Pattern(const SURFOBJ& pattern, XLATEOBJ* xlate) {
    if (!IsDrawable(&pattern))
        return nullptr;
    std::unique_ptr<Brush> brush(new Brush);
    brush->iSolidColor = kNotSolid;
    brush->width_ = pattern.sizlBitmap.cx;
    brush->height_ = pattern.sizlBitmap.cy;
    brush->pattern_.resize(static_cast<size_t>(brush->width_) * brush->height_);
    for (LONG y = 0; y < brush->height_; ++y) {
        ULONG* row = brush->pattern_.data() + static_cast<size_t>(y) * brush->width_;
        ReadPixels(pattern, 0, y, brush->width_, row);
        for (LONG x = 0; x < brush->width_; ++x)
            row[x] = XLATEOBJ_iXlate(xlate, row[x]);
    }
    return brush;
}

std::unique_ptr<Brush> Brush::Hatched(Hatch hatch, ULONG foreValue, ULONG backValue) {
    std::unique_ptr<Brush> brush(new Brush);
    brush->iSolidColor = kNotSolid;
    brush->width_ = kHatchSize;
    brush->height_ = kHatchSize;
    const auto rows = HatchRows(hatch);
    for (LONG y = 0; y < kHatchSize; ++y) {
        for (LONG x = 0; x < kHatchSize; ++x) {
            const bool line = rows[y] & (0x80 >> x);
            brush->pattern_.push_back(line ? foreValue : backValue);
            brush->foreground_.push_back(line ? 1 : 0);
        }
    }
    return brush;
}

PVOID Brush::AllocateRealization(ULONG bytes) {
    realization_.assign(bytes, 0);
    pvRbrush = realization_.data();
    return pvRbrush;
}

void Brush::ReadRow(POINTL origin, LONG x, LONG y, LONG count, ULONG* values,
                    BYTE* foreground) const {
    const LONG row = Wrap(int64_t{y} - origin.y, height_);
    for (LONG i = 0; i < count; ++i) {
        const size_t at =
            static_cast<size_t>(row) * width_ + Wrap(int64_t{x} + i - origin.x, width_);
        values[i] = pattern_[at];
        if (foreground)
            foreground[i] = foreground_.empty() ? 1 : foreground_[at];
    }
}

bool IsUsableBrush(const BRUSHOBJ& brush) {
    return IsSolidBrush(brush) || AsEngineBrush(&brush);
}

bool IsSolidBrush(const BRUSHOBJ& brush) {
    return brush.iSolidColor != kNotSolid;
}

void ReadBrushRow(const BRUSHOBJ& brush, POINTL origin, LONG x, LONG y, LONG count, ULONG* values,
                  BYTE* foreground) {
    if (IsSolidBrush(brush)) {
        std::fill_n(values, count, brush.iSolidColor);
        if (foreground)
            std::fill_n(foreground, count, 1);
        return;
    }
    static_cast<const Brush&>(brush).ReadRow(origin, x, y, count, values, foreground);
}

}  // namespace platform::gdi

using namespace platform::gdi;

PVOID APIENTRY BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj) try {
    auto* brush = const_cast<Brush*>(AsEngineBrush(pbo));
    return brush ? brush->AllocateRealization(cj) : nullptr;
}
EXPORT_GUARD(nullptr)

PVOID APIENTRY BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo) try { return pbo ? pbo->pvRbrush : nullptr; }
EXPORT_GUARD(nullptr)

ULONG APIENTRY BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* pbo) try {
    const Brush* brush = AsEngineBrush(pbo);
    return brush ? brush->Color() : kNotSolid;
}
EXPORT_GUARD(0xFFFFFFFF)
