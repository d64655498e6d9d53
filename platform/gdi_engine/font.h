// Fonts (FONTOBJ) realised from a logical font through FreeType, with glyphs rendered as
// monochrome bitmaps (FO_HGLYPHS: an HGLYPH is a glyph index of the face, or of a linked face
// for characters the face lacks, see GlyphOf).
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
#include <string_view>
#include <unordered_map>
#include <vector>

#include <winddi.h>

struct FT_FaceRec_;
struct hb_font_t;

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

// A glyph handle holds the face's number above its glyph index (see Font::GlyphOf); index 0 is
// the face's missing-glyph box.
constexpr unsigned kFaceShift = 16;
constexpr HGLYPH kGlyphIndexMask = 0xFFFF;

inline bool IsMissingGlyph(HGLYPH glyph) {
    return (glyph & kGlyphIndexMask) == 0;
}

// A glyph placed by shaping: its handle, the first UTF-16 unit of its cluster, and its advance
// and offset from the pen in pixels along and above the baseline.
struct ShapedGlyph {
    HGLYPH glyph;
    size_t cluster;
    LONG advance;
    LONG offsetAlong;
    LONG offsetUp;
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
    // The face that draws a character: 0 for the font's own, 1 and on for the linked faces
    // (font_faces.h). The font's own face draws what no face has (its missing-glyph box).
    unsigned FaceFor(char32_t character);
    // The glyph of a character in the face FaceFor gives; the face's number is in the handle's
    // high 16 bits, so that the font's own glyphs keep their plain indices.
    HGLYPH GlyphOf(char32_t character);
    // The glyph's bits and measures (fxD is the advance along the baseline); null when it
    // cannot be rendered.
    const GLYPHDATA* Glyph(HGLYPH glyph);
    // text[start, start + length) shaped with face `face` (HarfBuzz), in visual order; the rest
    // of the text is the context of joining.
    std::vector<ShapedGlyph> Shape(std::u16string_view text, size_t start, size_t length,
                                   unsigned face, bool rightToLeft);

private:
    struct RenderedGlyph {
        GLYPHDATA data;
        std::vector<ULONG> storage;  // holds the GLYPHBITS
    };
    struct Face {
        FT_FaceRec_* face = nullptr;
        hb_font_t* shaper = nullptr;
        bool opened = false;
    };

    Font(FT_FaceRec_* face, const LOGFONTW& request, double emX, double emY);
    FT_FaceRec_* FaceAt(unsigned face);
    unsigned FaceForLocked(char32_t character);
    bool Render(HGLYPH glyph, RenderedGlyph& rendered);

    FT_FaceRec_* face_;
    LONG escapement_;
    bool bold_;
    double emX_;  // pixels
    double emY_;
    std::vector<Face> faces_;  // the font's own face, then the linked faces as they are needed
    FontMetrics metrics_{};
    IFIMETRICS description_{};
    std::mutex mutex_;
    std::unordered_map<HGLYPH, RenderedGlyph> glyphs_;
};

}  // namespace platform::gdi
