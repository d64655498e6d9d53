#include "tarvo_preview.h"

#include <algorithm>

#include "panel_records.h"

namespace {

constexpr LONG kCardDots = 1036;
constexpr LONG kCardLines = 664;
constexpr LONG kPreviewWidth = 236;
constexpr LONG kPreviewHeight = 148;
constexpr LONG kFractionOne = 256;

struct Rgb {
    LONG red;
    LONG green;
    LONG blue;
};

// The side's four panels, each null where it holds no line.
struct SideInks {
    const BYTE* panels[kFrontPanelRecords];
    DWORD lengths[kFrontPanelRecords];
    bool turned;

    BYTE Ink(DWORD type, LONG dot, LONG line) const {
        if (turned) {
            dot = kCardDots - 1 - dot;
            line = kCardLines - 1 - line;
        }
        const DWORD offset = static_cast<DWORD>(line * kCardDots + dot);
        return panels[type] != nullptr && offset < lengths[type] ? panels[type][offset] : 0;
    }

    Rgb At(LONG dot, LONG line) const {
        const LONG k = Ink(kKPanel, dot, line);
        const auto channel = [&](DWORD type) {
            return 255 - std::min<LONG>(255, Ink(type, dot, line) + k);
        };
        return {channel(kCyanPanel), channel(kMagentaPanel), channel(kYellowPanel)};
    }
};

LONG Blend(LONG first, LONG second, LONG fraction) {
    return (first * (kFractionOne - fraction) + second * fraction) / kFractionOne;
}

Rgb Blend(const Rgb& first, const Rgb& second, LONG fraction) {
    return {Blend(first.red, second.red, fraction), Blend(first.green, second.green, fraction),
            Blend(first.blue, second.blue, fraction)};
}

// Where a preview coordinate falls in the card: the nearest card coordinate at or below it,
// the next one (the last repeated at the edge) and the fraction between them.
struct Sample {
    LONG first;
    LONG second;
    LONG fraction;
};

Sample SampleOf(LONG position, LONG cardSize, LONG previewSize) {
    const LONG scaled = position * cardSize * kFractionOne / previewSize;
    const LONG first = scaled / kFractionOne;
    return {first, std::min(first + 1, cardSize - 1), scaled % kFractionOne};
}

WORD Rgb565(const Rgb& colour) {
    return static_cast<WORD>((colour.red >> 3) << 11 | (colour.green >> 2) << 5 | colour.blue >> 3);
}

}  // namespace

void BuildTarvoPreview(const PDEV& pdev, CardSide side, TarvoPreview& preview) {
    SideInks inks{};
    for (DWORD type = kYellowPanel; type <= kKPanel; ++type) {
        const PanelRecord& record = SidePanel(pdev, side, type);
        inks.panels[type] = record.data;
        inks.lengths[type] = record.data != nullptr ? record.length : 0;
    }
    inks.turned = side == CardSide::Back;
    for (LONG y = 0; y < kPreviewHeight; ++y) {
        const Sample row = SampleOf(y, kCardLines, kPreviewHeight);
        BYTE* out = preview.data() + (kPreviewHeight - 1 - y) * kPreviewWidth * 2;
        for (LONG x = 0; x < kPreviewWidth; ++x) {
            const Sample column = SampleOf(x, kCardDots, kPreviewWidth);
            const Rgb upper = Blend(inks.At(column.first, row.first),
                                    inks.At(column.second, row.first), column.fraction);
            const Rgb lower = Blend(inks.At(column.first, row.second),
                                    inks.At(column.second, row.second), column.fraction);
            const WORD pixel = Rgb565(Blend(upper, lower, row.fraction));
            out[2 * x] = static_cast<BYTE>(pixel & 0xFF);
            out[2 * x + 1] = static_cast<BYTE>(pixel >> 8);
        }
    }
}
