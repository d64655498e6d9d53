#include "gdi_engine/raster_op.h"

#include <cstring>
#include <memory>
#include <vector>

#include "gdi_engine/brush.h"
#include "gdi_engine/clip_region.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/rect_math.h"
#include "gdi_engine/surface.h"

namespace platform::gdi {
namespace {

constexpr BYTE kKeepDestination = 0xAA;
constexpr BYTE kSourceCopy = 0xCC;

RECTL SourceReach(const SURFOBJ& surface, POINTL offset) {
    return Offset(SurfaceRect(surface), -int64_t{offset.x}, -int64_t{offset.y});
}

bool IsTrivial(const XLATEOBJ* xlate) {
    return !xlate || (xlate->flXlate & XO_TRIVIAL);
}

// A copy of the source pixels under `area`, with the offset that leads to them.
std::unique_ptr<Surface> SnapshotSource(const SURFOBJ& source, const RECTL& area, POINTL& offset) {
    const LONG width = area.right - area.left;
    auto copy = NewBitmap({width, area.bottom - area.top}, source.iBitmapFormat);
    if (!copy)
        return nullptr;
    std::vector<ULONG> row(static_cast<size_t>(width));
    for (LONG y = area.top; y < area.bottom; ++y) {
        const LONG x = area.left + offset.x;
        if (HasBytePixels(source.iBitmapFormat)) {
            CopyPixels(copy->object, 0, y - area.top, source, x, y + offset.y, width);
            continue;
        }
        ReadPixels(source, x, y + offset.y, width, row.data());
        WritePixels(copy->object, 0, y - area.top, width, row.data());
    }
    offset = {-area.left, -area.top};
    return copy;
}

// The first flag from `i` on that is set (or, with `set` false, clear); whole words of clear
// or of 0xFF flags are passed over at once.
LONG NextFlag(const BYTE* flags, LONG i, LONG count, bool set) {
    const uint64_t passed = set ? 0 : ~uint64_t{0};
    for (uint64_t word = 0; i + 8 <= count; i += 8) {
        std::memcpy(&word, flags + i, sizeof(word));
        if (word != passed)
            break;
    }
    while (i < count && (flags[i] != 0) != set)
        ++i;
    return i;
}

// Calls draw(from, to) for every run of set (non-zero) flags.
template <typename Draw>
void ForEachRun(const BYTE* flags, LONG count, Draw draw) {
    for (LONG i = NextFlag(flags, 0, count, true); i < count;) {
        const LONG end = NextFlag(flags, i, count, false);
        draw(i, end);
        i = NextFlag(flags, end, count, true);
    }
}

// How the pixels that an operation changes are drawn: with one value, as a straight copy of
// the source's bytes, or pixel by pixel through the ROP3.
enum class SpanDrawing { Fill, Copy, Combine };

class RasterRun {
public:
    RasterRun(SURFOBJ& target, Rop4Parts rop, const RasterInputs& inputs)
        : target_(target),
          rop_(rop),
          in_(inputs),
          needSource_(UsesSource(rop.foreground) || UsesSource(rop.background)),
          needPattern_(UsesPattern(rop.foreground) || UsesPattern(rop.background)),
          selects_(rop.foreground != rop.background),
          usesBrush_(inputs.brush && (needPattern_ || (selects_ && !inputs.mask))),
          maskGates_(selects_ && inputs.mask && rop.background == kKeepDestination) {}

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

    // A source that shares the target's memory is read as it was before the operation.
    void Prepare(const RECTL& reach) {
        if (needSource_ && in_.source->pvScan0 == target_.pvScan0 && !IsEmpty(reach)) {
            snapshot_ = SnapshotSource(*in_.source, reach, in_.sourceOffset);
            if (snapshot_)
                in_.source = &snapshot_->object;
        }
        drawing_ = ChooseDrawing();
    }

    void Draw(const RECTL& rect) {
        for (LONG y = rect.top; y < rect.bottom; ++y)
            DrawRow(rect.left, y, rect.right - rect.left);
    }

private:
    // True when every changed pixel takes the foreground ROP3: the background one is never
    // chosen, or only where the mask keeps the destination.
    bool ForegroundOnly() const {
        const bool solidOrNoBrush = !in_.brush || IsSolidBrush(*in_.brush);
        return !selects_ || maskGates_ || (!in_.mask && solidOrNoBrush);
    }

    SpanDrawing ChooseDrawing() {
        const BYTE rop = rop_.foreground;
        if (!ForegroundOnly() || !HasBytePixels(target_.iBitmapFormat))
            return SpanDrawing::Combine;
        const bool solid = in_.brush && IsSolidBrush(*in_.brush);
        if (!UsesSource(rop) && !UsesDestination(rop) && (!UsesPattern(rop) || solid)) {
            fillValue_ = ApplyRop3(rop, solid ? in_.brush->iSolidColor : 0, 0, 0) &
                         PixelValueMask(target_.iBitmapFormat);
            return SpanDrawing::Fill;
        }
        if (rop == kSourceCopy && in_.source->iBitmapFormat == target_.iBitmapFormat &&
            IsTrivial(in_.xlate)) {
            return SpanDrawing::Copy;
        }
        return SpanDrawing::Combine;
    }

    // Only covered pixels, and with a mask that keeps the destination only the mask's pixels,
    // are drawn.
    void DrawRow(LONG x, LONG y, LONG count) {
        if (!in_.coverage && !maskGates_) {
            DrawSpan(x, y, count);
            return;
        }
        ForEachRun(GateRow(x, y, count), count,
                   [&](LONG from, LONG to) { DrawSpan(x + from, y, to - from); });
    }

    const BYTE* GateRow(LONG x, LONG y, LONG count) {
        const BYTE* covered =
            in_.coverage ? in_.coverage->Row(y) + (x - in_.coverage->bounds.left) : nullptr;
        if (!maskGates_)
            return covered;
        ReadMaskRow(x, y, count, gate_);
        for (LONG i = 0; covered && i < count; ++i)
            gate_[i] = covered[i] ? gate_[i] : 0;
        return gate_.data();
    }

    void DrawSpan(LONG x, LONG y, LONG count) {
        switch (drawing_) {
            case SpanDrawing::Fill:
                FillPixels(target_, x, y, count, fillValue_);
                break;
            case SpanDrawing::Copy:
                CopyPixels(target_, x, y, *in_.source, x + in_.sourceOffset.x,
                           y + in_.sourceOffset.y, count);
                break;
            case SpanDrawing::Combine:
                CombineSpan(x, y, count);
                break;
        }
    }

    void CombineSpan(LONG x, LONG y, LONG count) {
        destination_.resize(count);
        source_.resize(count);
        pattern_.resize(count);
        ReadPixels(target_, x, y, count, destination_.data());
        if (needSource_)
            ReadSourceRow(x, y, count);
        select_.assign(count, 1);
        if (usesBrush_) {
            ReadBrushRow(*in_.brush, in_.brushOrigin, x, y, count, pattern_.data(),
                         selects_ && !in_.mask ? select_.data() : nullptr);
        }
        if (selects_ && in_.mask && !maskGates_)
            ReadMaskRow(x, y, count, select_);
        const ULONG valueMask = PixelValueMask(target_.iBitmapFormat);
        for (LONG i = 0; i < count; ++i) {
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

    // 0xFF where the mask's pixel is set, else 0.
    void ReadMaskRow(LONG x, LONG y, LONG count, std::vector<BYTE>& set) {
        maskBits_.resize(count);
        set.resize(count);
        ReadPixels(*in_.mask, x + in_.maskOffset.x, y + in_.maskOffset.y, count, maskBits_.data());
        for (LONG i = 0; i < count; ++i)
            set[i] = maskBits_[i] ? 0xFF : 0;
    }

    SURFOBJ& target_;
    Rop4Parts rop_;
    RasterInputs in_;
    bool needSource_;
    bool needPattern_;
    bool selects_;
    bool usesBrush_;
    bool maskGates_;
    SpanDrawing drawing_ = SpanDrawing::Combine;
    ULONG fillValue_ = 0;
    std::unique_ptr<Surface> snapshot_;
    std::vector<ULONG> destination_, source_, pattern_, maskBits_;
    std::vector<BYTE> select_, gate_;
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
    run.Prepare(reach);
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
