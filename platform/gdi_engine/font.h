// Fonts (FONTOBJ) realised from a logical font through FreeType, with glyphs rendered as
// monochrome bitmaps (FO_HGLYPHS: an HGLYPH is the face's glyph index).
//
// For the application side:
//   Font::Shared(logFont, resolution)    the realisation every caller asking for the same font
//                                        at the same resolution shares, so that its glyphs
//                                        are rendered once
//   Font::Realize(logFont, resolution)   lfHeight in device pixels (negative: the em height,
//                                        positive: the cell height, 0: 12 points at the
//                                        resolution's y), lfWidth the average character
//                                        width (0: as designed), lfEscapement the baseline's
//                                        angle in tenths of degrees counter-clockwise (also
//                                        turning the glyphs; lfOrientation is not used)
//   font->Metrics()                      TEXTMETRIC-like values in device pixels
//   the character set                    the face's when it is a symbol font (SYMBOL_CHARSET),
//                                        else the one asked for (DEFAULT_CHARSET: ANSI)
//   TextString and TextExtent (text_string.h) place and measure strings
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <winddi.h>

struct FT_FaceRec_;

namespace platform::gdi {

struct FontMetrics {
    LONG height;  // ascent + descent
    LONG ascent;
    LONG descent;
    LONG internalLeading;  // height - em height
    LONG externalLeading;
    LONG averageCharWidth;
    LONG maxCharWidth;
    LONG weight;
    bool italic;
    bool underline;
    bool strikeOut;
    bool fixedPitch;
    LONG underlinePosition;  // below the baseline to the line's top
    LONG underlineThickness;
    LONG strikeoutPosition;  // above the baseline to the line's top
    LONG strikeoutThickness;
};

class Font : public FONTOBJ {
public:
    // Null with ERROR_FILE_NOT_FOUND (and a debug line naming the file) when the font file
    // cannot be opened, with ERROR_INVALID_PARAMETER when the em is larger than 4096 pixels.
    static std::unique_ptr<Font> Realize(const LOGFONTW& request, SIZE resolution);
    // The last fonts asked for stay realised while no caller holds them.
    static std::shared_ptr<Font> Shared(const LOGFONTW& request, SIZE resolution);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontMetrics& Metrics() const { return metrics_; }
    // The description FONTOBJ_pifi hands to drivers: the character set, pitch, weight and
    // design measures (the names and the other fields are zero).
    IFIMETRICS* Description() { return &description_; }
    LONG Escapement() const { return escapement_; }
    HGLYPH GlyphOf(char32_t character);
    // The glyph's bits and measures (fxD is the advance along the baseline); null when it
    // cannot be rendered.
    const GLYPHDATA* Glyph(HGLYPH glyph);

private:
    struct RenderedGlyph {
        GLYPHDATA data;
        std::vector<ULONG> storage;  // holds the GLYPHBITS
    };

    Font(FT_FaceRec_* face, LONG escapement);
    bool Render(HGLYPH glyph, RenderedGlyph& rendered);

    FT_FaceRec_* face_;
    LONG escapement_;
    FontMetrics metrics_{};
    IFIMETRICS description_{};
    std::mutex mutex_;
    std::unordered_map<HGLYPH, RenderedGlyph> glyphs_;
};

}  // namespace platform::gdi
