#include "gdi_engine/raster_op.h"

#include <memory>
#include <vector>

#include "gdi_engine/brush.h"
#include "gdi_engine/clip_region.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/rect_math.h"
#include "gdi_engine/surface.h"

namespace platform::gdi {
namespace {

RECTL SourceReach(const SURFOBJ& surface, POINTL offset) {
    return Offset(SurfaceRect(surface), -int64_t{offset.x}, -int64_t{offset.y});
}

// A copy of the source pixels under `area`, with the offset that leads to them.
std::unique_ptr<Surface> SnapshotSource(const SURFOBJ& source, const RECTL& area, POINTL& offset) {
    auto copy = NewBitmap({area.right - area.left, area.bottom - area.top}, source.iBitmapFormat);
    if (!copy)
        return nullptr;
    std::vector<ULONG> row(static_cast<size_t>(area.right - area.left));
    for (LONG y = area.top; y < area.bottom; ++y) {
        ReadPixels(source, area.left + offset.x, y + offset.y, static_cast<LONG>(row.size()),
                   row.data());
        WritePixels(copy->object, 0, y - area.top, static_cast<LONG>(row.size()), row.data());
    }
    offset = {-area.left, -area.top};
    return copy;
}

class RasterRun {
public:
    RasterRun(SURFOBJ& target, Rop4Parts rop, const RasterInputs& inputs)
        : target_(target),
          rop_(rop),
          in_(inputs),
          needSource_(UsesSource(rop.foreground) || UsesSource(rop.background)),
          needPattern_(UsesPattern(rop.foreground) || UsesPattern(rop.background)),
          selects_(rop.foreground != rop.background),
          usesBrush_(inputs.brush && (needPattern_ || (selects_ && !inputs.mask))) {}

    bool HasInputs() const {
        return (!needSource_ || IsDrawable(in_.source)) && (!needPattern_ || in_.brush) &&
               (!usesBrush_ || IsUsableBrush(*in_.brush)) &&
               (!selects_ || !in_.mask || IsDrawable(in_.mask));
    }

    // The part of `area` where every pixel has what it needs.
    RECTL Reach(const RECTL& area) const {
        RECTL reach = Intersect(area, SurfaceRect(target_));
        if (needSource_)
            reach = Intersect(reach, SourceReach(*in_.source, in_.sourceOffset));
        if (selects_ && in_.mask)
            reach = Intersect(reach, SourceReach(*in_.mask, in_.maskOffset));
        if (in_.coverage)
            reach = Intersect(reach, in_.coverage->bounds);
        return reach;
    }

    void ReadSourceBeforeWriting(const RECTL& reach) {
        if (!needSource_ || in_.source->pvScan0 != target_.pvScan0 || IsEmpty(reach))
            return;
        snapshot_ = SnapshotSource(*in_.source, reach, in_.sourceOffset);
        if (snapshot_)
            in_.source = &snapshot_->object;
    }

    void Draw(const RECTL& rect) {
        const LONG count = rect.right - rect.left;
        destination_.resize(count);
        source_.assign(count, 0);
        pattern_.assign(count, 0);
        select_.assign(count, 1);
        for (LONG y = rect.top; y < rect.bottom; ++y)
            DrawRow(rect.left, y, count);
    }

private:
    void DrawRow(LONG x, LONG y, LONG count) {
        ReadPixels(target_, x, y, count, destination_.data());
        if (needSource_)
            ReadSourceRow(x, y, count);
        if (usesBrush_) {
            ReadBrushRow(*in_.brush, in_.brushOrigin, x, y, count, pattern_.data(),
                         selects_ && !in_.mask ? select_.data() : nullptr);
        }
        if (selects_ && in_.mask)
            ReadMaskRow(x, y, count);
        const ULONG valueMask = PixelValueMask(target_.iBitmapFormat);
        const BYTE* covered =
            in_.coverage ? in_.coverage->Row(y) - in_.coverage->bounds.left : nullptr;
        for (LONG i = 0; i < count; ++i) {
            if (covered && !covered[x + i])
                continue;
            const BYTE rop3 = select_[i] ? rop_.foreground : rop_.background;
            destination_[i] = ApplyRop3(rop3, pattern_[i], source_[i], destination_[i]) & valueMask;
        }
        WritePixels(target_, x, y, count, destination_.data());
    }

    void ReadSourceRow(LONG x, LONG y, LONG count) {
        ReadPixels(*in_.source, x + in_.sourceOffset.x, y + in_.sourceOffset.y, count,
                   source_.data());
        if (!in_.xlate)
            return;
        for (ULONG& value : source_)
            value = XLATEOBJ_iXlate(in_.xlate, value);
    }

    void ReadMaskRow(LONG x, LONG y, LONG count) {
        maskBits_.resize(count);
        ReadPixels(*in_.mask, x + in_.maskOffset.x, y + in_.maskOffset.y, count, maskBits_.data());
        for (LONG i = 0; i < count; ++i)
            select_[i] = maskBits_[i] ? 1 : 0;
    }

    SURFOBJ& target_;
    Rop4Parts rop_;
    RasterInputs in_;
    bool needSource_;
    bool needPattern_;
    bool selects_;
    bool usesBrush_;
    std::unique_ptr<Surface> snapshot_;
    std::vector<ULONG> destination_, source_, pattern_, maskBits_;
    std::vector<BYTE> select_;
};

}  // namespace

bool ApplyRaster(SURFOBJ& target, const RECTL& area, const CLIPOBJ* clip, Rop4Parts rop,
                 const RasterInputs& inputs) {
    if (!IsDrawable(&target))
        return false;
    RasterRun run(target, rop, inputs);
    if (!run.HasInputs())
        return false;
    const RECTL reach = run.Reach(area);
    run.ReadSourceBeforeWriting(reach);
    for (const RECTL& rect : VisibleRects(clip, reach))
        run.Draw(rect);
    return true;
}

bool ApplyCoverage(SURFOBJ& target, const CoverageMask& coverage, const CLIPOBJ* clip,
                   const BRUSHOBJ* brush, const POINTL* brushOrigin, MIX mix) {
    RasterInputs inputs;
    inputs.brush = brush;
    inputs.brushOrigin = brushOrigin ? *brushOrigin : POINTL{0, 0};
    inputs.coverage = &coverage;
    return ApplyRaster(target, coverage.bounds, clip, Rop4OfMix(mix), inputs);
}

}  // namespace platform::gdi
