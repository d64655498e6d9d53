#include "page_geometry.h"

#include <platform_extensions.h>
#include <windows.h>

#include "model_table.h"
#include "paper_codes.h"

namespace {

constexpr LONG kMaxPageDots = 32767;
constexpr LONG kCardHeightDots = 642;
constexpr LONG kTarvoCardHeightDots = 664;
constexpr LONG kCustomLengthFirstImageSize = 3;  // imageSizeMode above 2: the card's length

// The page and printable sizes and offsets in dots, and the physical height (tenths of a
// millimetre; 0: from the y resolution). The physical width follows from the page width.
struct CardShape {
    LONG width;
    LONG height;
    LONG printableWidth;
    LONG printableHeight;
    LONG offsetX;
    LONG offsetY;
    LONG physicalHeightTenths;
};

constexpr CardShape kTarvoCard{1036, 664, 1036, 664, 0, 0, 0};
constexpr CardShape kCard{1016, 642, 1016, 642, 0, 0, 544};
constexpr CardShape kWhiteBorderCard{986, 596, 1016, 642, 15, 23, 504};

bool HasCustomLength(const PrivateDevmode& priv) {
    return (priv.modelCode == 1 || IsExtendedSizeModel(priv.modelCode)) &&
           priv.imageSizeMode >= kCustomLengthFirstImageSize;
}

// Tenths of a millimetre to dots at 300 dpi, rounded.
LONG CustomLengthDots(WORD lengthTenths) {
    return (LONG{lengthTenths} * 300 + 127) / 254;
}

std::optional<CardShape> ShapeOf(const DriverDevmode& devmode) {
    const PrivateDevmode& priv = devmode.priv;
    if (IsTarvoModel(priv.modelCode)) {
        return kTarvoCard;
    }
    if (HasCustomLength(priv)) {
        const LONG length = CustomLengthDots(priv.cardLength);
        if (length < 1 || length > kMaxPageDots) {
            return std::nullopt;
        }
        return CardShape{length, kCardHeightDots, length, kCardHeightDots, 0, 0, 544};
    }
    if (!IsExtendedSizeModel(priv.modelCode) && devmode.dm.dmPaperSize == kPaperCr80WhiteBorder) {
        return kWhiteBorderCard;
    }
    return kCard;
}

}  // namespace

std::optional<PageGeometry> PageGeometryOf(const DriverDevmode& devmode) {
    const LONG xDpi = devmode.priv.resolutionX;
    const LONG yDpi = devmode.priv.resolutionY;
    const std::optional<CardShape> shape = ShapeOf(devmode);
    if (xDpi <= 0 || yDpi <= 0 || !shape)
        return platform::Fail(ERROR_INVALID_PARAMETER, std::nullopt);
    const LONG physicalHeight =
        shape->physicalHeightTenths != 0 ? shape->physicalHeightTenths : shape->height * 254 / yDpi;
    return PageGeometry{shape->width,
                        shape->height,
                        shape->printableWidth,
                        shape->printableHeight,
                        shape->offsetX,
                        shape->offsetY,
                        shape->width * 254 / xDpi,
                        physicalHeight,
                        xDpi,
                        yDpi};
}

SIZEL PageSurfaceSize(const DriverDevmode& devmode, LONG pageWidth) {
    const LONG across =
        IsTarvoModel(devmode.priv.modelCode) ? kTarvoCardHeightDots : kCardHeightDots;
    if (devmode.dm.dmOrientation == DMORIENT_PORTRAIT) {
        return {across, pageWidth};
    }
    return {pageWidth, across};
}
