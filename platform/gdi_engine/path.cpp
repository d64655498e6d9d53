#include "gdi_engine/path.h"

#include <algorithm>
#include <optional>

#include <platform_extensions.h>

#include "gdi_engine/wide_math.h"

namespace platform::gdi {
namespace {

constexpr FIX kPixel = 16;

bool IsLoneStart(const Path::Record& record) {
    return (record.flags & PD_BEGINSUBPATH) && record.points.size() == 1;
}

}  // namespace

Path::Path() : PATHOBJ{} {
    fl = PO_ALL_INTEGERS;
}

void Path::MoveTo(POINTFIX point) {
    if (figureOpen_ && IsLoneStart(records_.back()))
        records_.pop_back();
    records_.push_back({PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_RESETSTYLE, {point}});
    Count(&point, 1, 0);
    figureOpen_ = true;
    figureStart_ = current_ = point;
}

void Path::LineTo(POINTFIX point) {
    RecordFor(0).points.push_back(point);
    Count(&point, 1, 0);
    ++cCurves;
    current_ = point;
}

void Path::BezierTo(POINTFIX control1, POINTFIX control2, POINTFIX end) {
    const POINTFIX points[] = {control1, control2, end};
    auto& record = RecordFor(PD_BEZIERS).points;
    record.insert(record.end(), std::begin(points), std::end(points));
    Count(points, 3, PD_BEZIERS);
    ++cCurves;
    current_ = end;
}

void Path::CloseFigure() {
    if (!figureOpen_)
        return;
    if (IsLoneStart(records_.back())) {
        records_.pop_back();
    } else {
        records_.back().flags |= PD_CLOSEFIGURE;
    }
    figureOpen_ = false;
    current_ = figureStart_;
}

void Path::BeginFigureIfNeeded() {
    if (!figureOpen_)
        MoveTo(current_);
}

// The figure's last record when it holds this kind of segment, else a new one after it.
Path::Record& Path::RecordFor(FLONG kind) {
    BeginFigureIfNeeded();
    Record& last = records_.back();
    if (IsLoneStart(last)) {
        last.flags |= kind;
        return last;
    }
    if ((last.flags & PD_BEZIERS) == kind)
        return last;
    last.flags &= ~PD_ENDSUBPATH;
    records_.push_back({kind | PD_ENDSUBPATH, {}});
    return records_.back();
}

void Path::Count(const POINTFIX* points, size_t count, FLONG kind) {
    if (kind & PD_BEZIERS)
        fl |= PO_BEZIERS;
    for (size_t i = 0; i < count; ++i) {
        if (points[i].x % kPixel || points[i].y % kPixel)
            fl &= ~PO_ALL_INTEGERS;
    }
}

RECTFX Path::Bounds() const {
    std::optional<RECTFX> bounds;
    for (const Record& record : records_) {
        for (const POINTFIX& p : record.points) {
            bounds = bounds ? RECTFX{std::min(bounds->xLeft, p.x), std::min(bounds->yTop, p.y),
                                     std::max(bounds->xRight, p.x), std::max(bounds->yBottom, p.y)}
                            : RECTFX{p.x, p.y, p.x, p.y};
        }
    }
    return bounds.value_or(RECTFX{0, 0, 0, 0});
}

RECTL Path::PixelReach(LONG margin) const {
    const RECTFX bounds = Bounds();
    const auto below = [margin](FIX edge) { return ClampToLong((edge >> 4) - int64_t{margin}); };
    const auto beyond = [margin](FIX edge) {
        return ClampToLong(((int64_t{edge} + 15) >> 4) + 1 + margin);
    };
    return {below(bounds.xLeft), below(bounds.yTop), beyond(bounds.xRight), beyond(bounds.yBottom)};
}

bool Path::Enumerate(PATHDATA& data) {
    if (next_ >= records_.size()) {
        data = {0, 0, nullptr};
        return false;
    }
    Record& record = records_[next_++];
    data = {record.flags, static_cast<ULONG>(record.points.size()), record.points.data()};
    return next_ < records_.size();
}

}  // namespace platform::gdi

using namespace platform::gdi;

VOID APIENTRY PATHOBJ_vEnumStart(PATHOBJ* ppo) try { static_cast<Path*>(ppo)->StartEnumeration(); }
EXPORT_GUARD()

BOOL APIENTRY PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd) try {
    return static_cast<Path*>(ppo)->Enumerate(*ppd) ? TRUE : FALSE;
}
EXPORT_GUARD(FALSE)

VOID APIENTRY PATHOBJ_vGetBounds(PATHOBJ* ppo, RECTFX* prectfx) try {
    *prectfx = static_cast<Path*>(ppo)->Bounds();
}
EXPORT_GUARD()
