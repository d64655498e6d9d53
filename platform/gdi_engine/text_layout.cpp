#include "gdi_engine/text_layout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <limits>

namespace platform::gdi {
namespace {

struct CodePoints {
    std::vector<FriBidiChar> values;
    std::vector<size_t> firstUnits;  // one more than values: the end of the text
};

bool IsSurrogatePair(std::u16string_view text, size_t i) {
    return text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] < 0xE000;
}

CodePoints CodePointsOf(std::u16string_view text) {
    CodePoints points;
    for (size_t i = 0; i < text.size();) {
        points.firstUnits.push_back(i);
        if (IsSurrogatePair(text, i)) {
            points.values.push_back(0x10000 + ((text[i] - 0xD800u) << 10) +
                                    (text[i + 1] - 0xDC00u));
            i += 2;
        } else {
            points.values.push_back(text[i]);
            i += 1;
        }
    }
    points.firstUnits.push_back(text.size());
    return points;
}

// The scripts whose characters are drawn one glyph each, without shaping.
bool IsSimpleScript(hb_script_t script) {
    switch (script) {
        case HB_SCRIPT_COMMON:
        case HB_SCRIPT_LATIN:
        case HB_SCRIPT_GREEK:
        case HB_SCRIPT_CYRILLIC:
        case HB_SCRIPT_HAN:
        case HB_SCRIPT_HIRAGANA:
        case HB_SCRIPT_KATAKANA:
        case HB_SCRIPT_HANGUL:
        case HB_SCRIPT_BOPOMOFO:
        case HB_SCRIPT_UNKNOWN:
            return true;
        default:
            return false;
    }
}

bool NeedsComplexLayout(const CodePoints& points, bool rightToLeftReading) {
    if (rightToLeftReading)
        return true;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    return std::any_of(points.values.begin(), points.values.end(), [&](FriBidiChar c) {
        const FriBidiCharType type = fribidi_get_bidi_type(c);
        return FRIBIDI_IS_RTL(type) || type == FRIBIDI_TYPE_AN ||
               !IsSimpleScript(hb_unicode_script(unicode, c));
    });
}

TextLayout SimpleLayout(Font& font, std::u16string_view text, TextEncoding encoding) {
    TextLayout layout;
    for (size_t i = 0; i < text.size();) {
        const bool pair = encoding == TextEncoding::Characters && IsSurrogatePair(text, i);
        HGLYPH glyph = text[i];
        if (pair)
            glyph = font.GlyphOf(0x10000 + ((text[i] - 0xD800u) << 10) + (text[i + 1] - 0xDC00u));
        else if (encoding == TextEncoding::Characters)
            glyph = font.GlyphOf(text[i]);
        const GLYPHDATA* data = font.Glyph(glyph);
        const size_t units = pair ? 2 : 1;
        layout.glyphs.push_back({glyph, i, units, data ? data->fxD / 16.0 : 0, 0, 0});
        i += units;
    }
    return layout;
}

// A stretch of code points [begin, end) at one embedding level.
struct LevelRun {
    size_t begin;
    size_t end;
    FriBidiLevel level;
};

// The runs of the paragraph's levels in visual order: from the highest level down to the
// lowest odd one, every sequence of runs at that level or above is reversed.
std::vector<LevelRun> VisualRuns(const std::vector<FriBidiLevel>& levels) {
    std::vector<LevelRun> runs;
    for (size_t i = 0; i < levels.size();) {
        size_t j = i + 1;
        while (j < levels.size() && levels[j] == levels[i])
            ++j;
        runs.push_back({i, j, levels[i]});
        i = j;
    }
    int highest = 0, lowestOdd = std::numeric_limits<int>::max();
    for (const LevelRun& run : runs) {
        highest = std::max<int>(highest, run.level);
        if (run.level % 2)
            lowestOdd = std::min<int>(lowestOdd, run.level);
    }
    for (int level = highest; level >= lowestOdd; --level) {
        for (auto first = runs.begin(); first != runs.end();) {
            if (first->level < level) {
                ++first;
                continue;
            }
            auto last = std::find_if(first, runs.end(),
                                     [&](const LevelRun& run) { return run.level < level; });
            std::reverse(first, last);
            first = last;
        }
    }
    return runs;
}

// The face of each code point; combining marks and joiners keep the face of what they follow.
std::vector<unsigned> FacesOf(Font& font, const CodePoints& points) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<unsigned> faces;
    for (const FriBidiChar c : points.values) {
        const bool follows = hb_unicode_script(unicode, c) == HB_SCRIPT_INHERITED;
        faces.push_back(follows && !faces.empty() ? faces.back() : font.FaceFor(c));
    }
    return faces;
}

// The shaped glyphs of a stretch of one face, each cluster's units on its first glyph.
void AddShaped(Font& font, std::u16string_view text, size_t firstUnit, size_t endUnit,
               unsigned face, bool rightToLeft, TextLayout& layout) {
    const std::vector<ShapedGlyph> shaped =
        font.Shape(text, firstUnit, endUnit - firstUnit, face, rightToLeft);
    std::vector<size_t> clusters;
    for (const ShapedGlyph& glyph : shaped)
        clusters.push_back(glyph.cluster);
    std::sort(clusters.begin(), clusters.end());
    clusters.erase(std::unique(clusters.begin(), clusters.end()), clusters.end());
    for (size_t i = 0; i < shaped.size(); ++i) {
        const ShapedGlyph& glyph = shaped[i];
        const bool first = i == 0 || shaped[i - 1].cluster != glyph.cluster;
        const auto next = std::upper_bound(clusters.begin(), clusters.end(), glyph.cluster);
        const size_t clusterEnd = next == clusters.end() ? endUnit : *next;
        layout.glyphs.push_back({glyph.glyph, glyph.cluster, first ? clusterEnd - glyph.cluster : 0,
                                 double(glyph.advance), glyph.offsetAlong, glyph.offsetUp});
    }
}

TextLayout ComplexLayout(Font& font, std::u16string_view text, const CodePoints& points,
                         bool rightToLeftReading) {
    const auto count = static_cast<FriBidiStrIndex>(points.values.size());
    std::vector<FriBidiCharType> types(count);
    std::vector<FriBidiBracketType> brackets(count);
    std::vector<FriBidiLevel> levels(count);
    fribidi_get_bidi_types(points.values.data(), count, types.data());
    fribidi_get_bracket_types(points.values.data(), count, types.data(), brackets.data());
    FriBidiParType direction = rightToLeftReading ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction,
                                             levels.data())) {
        std::fill(levels.begin(), levels.end(), static_cast<FriBidiLevel>(rightToLeftReading));
    }
    const std::vector<unsigned> faces = FacesOf(font, points);
    TextLayout layout;
    layout.reordered = true;
    for (const LevelRun& run : VisualRuns(levels)) {
        const bool rightToLeft = run.level % 2;
        std::vector<LevelRun> pieces;  // stretches of one face, in logical order
        for (size_t i = run.begin; i < run.end;) {
            size_t j = i + 1;
            while (j < run.end && faces[j] == faces[i])
                ++j;
            pieces.push_back({i, j, run.level});
            i = j;
        }
        if (rightToLeft)
            std::reverse(pieces.begin(), pieces.end());
        for (const LevelRun& piece : pieces) {
            AddShaped(font, text, points.firstUnits[piece.begin], points.firstUnits[piece.end],
                      faces[piece.begin], rightToLeft, layout);
        }
    }
    return layout;
}

}  // namespace

TextLayout LayOutText(Font& font, std::u16string_view text, TextEncoding encoding,
                      bool rightToLeftReading) {
    if (encoding == TextEncoding::GlyphIndices || text.empty())
        return SimpleLayout(font, text, encoding);
    const CodePoints points = CodePointsOf(text);
    if (!NeedsComplexLayout(points, rightToLeftReading))
        return SimpleLayout(font, text, encoding);
    return ComplexLayout(font, text, points, rightToLeftReading);
}

}  // namespace platform::gdi
