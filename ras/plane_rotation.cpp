#include "plane_rotation.h"

#include "model_table.h"

namespace {

// Destination (r, c) itself, or turned by 180 degrees.
PlaneRotation Upright(LONG width, LONG height, bool turned) {
    if (!turned) {
        return {width, height, 0, 1, 0, 0, 0, 1};
    }
    return {width, height, height - 1, -1, 0, width - 1, 0, -1};
}

// Destination (c, W - 1 - r), or (H - 1 - c, r) when turned; W and H are the destination's.
PlaneRotation QuarterTurn(LONG sourceWidth, LONG sourceHeight, bool turned) {
    const LONG width = sourceHeight;
    const LONG height = sourceWidth;
    if (!turned) {
        return {width, height, 0, 0, 1, width - 1, -1, 0};
    }
    return {width, height, height - 1, 0, -1, 0, 1, 0};
}

// Destination (H - 1 - r, c).
PlaneRotation UpsideDown(LONG width, LONG height) {
    return {width, height, height - 1, -1, 0, 0, 0, 1};
}

}  // namespace

PlaneRotation RotationOf(SHORT family, bool rotate180, LONG sourceWidth, LONG sourceHeight) {
    if (family == kFamily4) {
        return sourceWidth >= sourceHeight ? UpsideDown(sourceWidth, sourceHeight)
                                           : QuarterTurn(sourceWidth, sourceHeight, rotate180);
    }
    return sourceHeight >= sourceWidth ? Upright(sourceWidth, sourceHeight, rotate180)
                                       : QuarterTurn(sourceWidth, sourceHeight, rotate180);
}

PlaneRotation SideRotation(const PDEV& pdev, LONG sourceWidth, LONG sourceHeight) {
    return RotationOf(pdev.Devmode.priv.familyCode, pdev.Rotate180 != 0, sourceWidth, sourceHeight);
}

bool FitsRotation(const PlaneRotation& rotation, const Plane& destination, const Plane& source) {
    return destination.width == rotation.width && destination.height == rotation.height &&
           source.width == rotation.SourceWidth() && source.height == rotation.SourceHeight();
}

bool RotatePlane(const PlaneRotation& rotation, const Plane& destination, const Plane& source) {
    if (!FitsRotation(rotation, destination, source)) {
        return false;
    }
    ForEachRotatedPixel(rotation, [&](LONG r, LONG c, LONG row, LONG column) {
        destination.Row(row)[column] = source.Row(r)[c];
    });
    return true;
}
