#include "mag_text.h"

#include <new>
#include <optional>
#include <string>

#include "mag_tracks.h"

namespace {

// Glyph-index text names its characters by the glyph indices of the usual TrueType order.
constexpr WCHAR kGlyphIndexToCharacter = 29;
constexpr int kLastSlotDigit = '0' + kMagTrackSlots - 1;

struct TextRun {
    std::u16string characters;
    std::optional<LONG> baseline;  // the first glyph's y
};

bool MayCarryMagData(STROBJ* string, FONTOBJ* font, BRUSHOBJ* foreground) {
    if (string == nullptr || font == nullptr || foreground == nullptr ||
        foreground->iSolidColor != 0 || !(font->flFontType & FO_TYPE_TRUETYPE)) {
        return false;
    }
    const IFIMETRICS* description = FONTOBJ_pifi(font);
    return description != nullptr && description->jWinCharSet != SYMBOL_CHARSET;
}

// The run's characters and baseline; leaves the string ready for drawing.
TextRun ReadRun(STROBJ* string) {
    TextRun run;
    const bool glyphIndices = (string->flAccel & SO_GLYPHINDEX_TEXTOUT) || !string->pwszOrg;
    STROBJ_vEnumStart(string);
    bool more = true;
    while (more) {
        ULONG count = 0;
        GLYPHPOS* glyphs = nullptr;
        more = STROBJ_bEnum(string, &count, &glyphs);
        for (ULONG i = 0; glyphs != nullptr && i < count; ++i) {
            if (!run.baseline) {
                run.baseline = glyphs[i].ptl.y;
            }
            if (glyphIndices) {
                run.characters.push_back(static_cast<WCHAR>(glyphs[i].hg + kGlyphIndexToCharacter));
            }
        }
    }
    STROBJ_vEnumStart(string);
    if (!glyphIndices) {
        run.characters.assign(string->pwszOrg, string->cGlyphs);
    }
    return run;
}

bool IsSlotDigit(WCHAR c) {
    return c >= '0' && c <= kLastSlotDigit;
}

// The whole string in one run: "~", the slot digit, an optional ",", the data.
BOOL TakeSingleString(PDEV& pdev, const std::u16string& run) {
    if (run.size() < 3 || run[0] != '~' || !IsSlotDigit(run[1])) {
        return FALSE;
    }
    const int slotIndex = run[1] - '0';
    MagTrackSlot& slot = pdev.MagTracks[slotIndex];
    if (SlotHoldsData(slot)) {
        return FALSE;
    }
    StartMagString(pdev, slotIndex);
    for (size_t i = run[2] == ',' ? 3 : 2; i < run.size(); ++i) {
        if (TakeMagChar(pdev, slot, run[i])) {
            break;
        }
    }
    FinishMagTrack(pdev, slotIndex);
    return TRUE;
}

void FinishCurrentString(PDEV& pdev) {
    FinishMagTrack(pdev, pdev.MagParser.currentSlot);
    pdev.MagParser.commaSeen = 0;
}

// One run of a string that may continue in later runs; FALSE when the run is to be drawn.
BOOL TakeStreamedRun(PDEV& pdev, const TextRun& run) {
    MagTextParser& parser = pdev.MagParser;
    const LONG lineY = run.baseline.value_or(kNoMagTextLine);
    if (parser.state == 2 && pdev.MagTextLineY != kNoMagTextLine && run.baseline &&
        *run.baseline > pdev.MagTextLineY) {
        FinishCurrentString(pdev);  // the string ended on an earlier line
    }
    for (WCHAR c : run.characters) {
        if (parser.state == 0) {
            if (c == '~') {
                parser.tildeSeen = 1;
                parser.state = 1;
                pdev.MagTextLineY = lineY;
            }
        } else if (parser.state == 1) {
            if (!IsSlotDigit(c)) {
                // "~" and no slot digit is no magnetic string.
                parser = MagTextParser{0, -1, 0, 0, 0};
                return FALSE;
            }
            parser.currentSlot = c - '0';
            parser.commaSeen = 0;
            StartMagString(pdev, parser.currentSlot);
            parser.state = 2;
        } else if (c == ',' && !parser.commaSeen) {
            parser.commaSeen = 1;
        } else if (c == '~') {
            FinishCurrentString(pdev);
            parser.tildeSeen = 1;
            parser.state = 1;
            pdev.MagTextLineY = lineY;
        } else if (TakeMagChar(pdev, pdev.MagTracks[parser.currentSlot], c)) {
            parser.stringEnded = 1;
            break;
        }
    }
    const BOOL taken = parser.tildeSeen ? TRUE : FALSE;
    if (parser.stringEnded) {
        FinishCurrentString(pdev);
    }
    return taken;
}

}  // namespace

BOOL TakeMagText(PDEV& pdev, SURFOBJ*, STROBJ* string, FONTOBJ* font, CLIPOBJ*, RECTL*, RECTL*,
                 BRUSHOBJ* foreground) {
    if (!MayCarryMagData(string, font, foreground)) {
        return FALSE;
    }
    try {
        const TextRun run = ReadRun(string);
        return pdev.Devmode.priv.concatMagStrings ? TakeStreamedRun(pdev, run)
                                                  : TakeSingleString(pdev, run.characters);
    } catch (const std::bad_alloc&) {
        return FALSE;  // the run is drawn
    }
}
