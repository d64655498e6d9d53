#include "gdi_engine/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_engine/escapement.h"
#include "gdi_engine/font_faces.h"

namespace platform::gdi {
namespace {

// FreeType's library object; opening and closing faces on it must not overlap.
struct FreeTypeLibrary {
    FreeTypeLibrary() { FT_Init_FreeType(&handle); }
    ~FreeTypeLibrary() { FT_Done_FreeType(handle); }
    std::mutex mutex;
    FT_Library handle = nullptr;
};

FreeTypeLibrary& Library() {
    static FreeTypeLibrary library;
    return library;
}

FT_Face OpenFace(const std::string& file, FT_Long index = 0) {
    FreeTypeLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    FT_Face face = nullptr;
    if (!library.handle || FT_New_Face(library.handle, file.c_str(), index, &face))
        return nullptr;
    return face;
}

void CloseFace(FT_Face face) {
    FreeTypeLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    FT_Done_Face(face);
}

ULONG NextUniqueness() {
    static std::atomic<ULONG> next{1};
    return next++;
}

struct DesignMeasures {
    double ascent;  // font units
    double descent;
    double averageWidth;
};

DesignMeasures DesignMetrics(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        return {double(os2->usWinAscent), double(os2->usWinDescent),
                os2->xAvgCharWidth > 0 ? double(os2->xAvgCharWidth) : face->units_per_EM / 2.0};
    }
    return {double(face->ascender), double(-face->descender), face->units_per_EM / 2.0};
}

double VerticalDpi(SIZE resolution) {
    return resolution.cy > 0 ? resolution.cy : 96;
}

struct EmSize {
    double x;  // pixels
    double y;
};

EmSize EmSizeFor(FT_Face face, const LOGFONTW& request, SIZE resolution) {
    const DesignMeasures design = DesignMetrics(face);
    const double unitsPerEm = face->units_per_EM;
    double y = 12.0 * VerticalDpi(resolution) / 72;
    if (request.lfHeight < 0)
        y = -double(request.lfHeight);
    if (request.lfHeight > 0)
        y = request.lfHeight * unitsPerEm / (design.ascent + design.descent);
    const double x =
        request.lfWidth ? std::abs(request.lfWidth) * unitsPerEm / design.averageWidth : y;
    return {std::max(x, 1.0), std::max(y, 1.0)};
}

bool IsRenderable(EmSize em) {
    constexpr double kLargestEm = 4096;
    return em.x <= kLargestEm && em.y <= kLargestEm;
}

LONG Round(double value) {
    return static_cast<LONG>(std::lround(value));
}

FontMetrics MetricsFor(FT_Face face, const LOGFONTW& request, EmSize em) {
    const DesignMeasures design = DesignMetrics(face);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const double x = em.x / face->units_per_EM, y = em.y / face->units_per_EM;
    FontMetrics m{};
    m.ascent = Round(design.ascent * y);
    m.descent = Round(design.descent * y);
    m.height = m.ascent + m.descent;
    m.internalLeading = m.height - Round(em.y);
    if (hhea) {
        const double hheaHeight = hhea->Ascender - hhea->Descender;
        const double gap = hhea->Line_Gap - (design.ascent + design.descent - hheaHeight);
        m.externalLeading = std::max<LONG>(0, Round(gap * y));
    }
    m.averageCharWidth = Round(design.averageWidth * x);
    m.maxCharWidth = Round(face->max_advance_width * x);
    m.weight =
        os2 ? os2->usWeightClass : (face->style_flags & FT_STYLE_FLAG_BOLD ? FW_BOLD : FW_NORMAL);
    m.italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
    m.underline = request.lfUnderline;
    m.strikeOut = request.lfStrikeOut;
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);
    m.underlineThickness = std::max<LONG>(1, Round(face->underline_thickness * y));
    m.underlinePosition = Round(-face->underline_position * y) - m.underlineThickness / 2;
    const double strikeoutSize = os2 ? os2->yStrikeoutSize : face->underline_thickness;
    m.strikeoutThickness = std::max<LONG>(1, Round(strikeoutSize * y));
    m.strikeoutPosition = Round((os2 ? os2->yStrikeoutPosition : design.ascent / 3) * y);
    return m;
}

BYTE CharSetOf(FT_Face face, BYTE requested) {
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL)
            return SYMBOL_CHARSET;
    }
    return requested == DEFAULT_CHARSET ? ANSI_CHARSET : requested;
}

FWORD DesignWord(double units) {
    return static_cast<FWORD>(std::clamp(std::lround(units), -32768L, 32767L));
}

IFIMETRICS DescriptionFor(FT_Face face, const LOGFONTW& request, const FontMetrics& metrics) {
    constexpr USHORT kItalicSelection = 0x01;
    constexpr USHORT kBoldSelection = 0x20;
    const DesignMeasures design = DesignMetrics(face);
    IFIMETRICS ifi{};
    ifi.cjThis = sizeof(IFIMETRICS);
    ifi.jWinCharSet = CharSetOf(face, request.lfCharSet);
    ifi.jWinPitchAndFamily = metrics.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH;
    ifi.usWinWeight = static_cast<USHORT>(metrics.weight);
    ifi.fsSelection = static_cast<USHORT>((metrics.italic ? kItalicSelection : 0) |
                                          (metrics.weight >= FW_BOLD ? kBoldSelection : 0));
    ifi.fwdUnitsPerEm = DesignWord(face->units_per_EM);
    ifi.fwdWinAscender = DesignWord(design.ascent);
    ifi.fwdWinDescender = DesignWord(design.descent);
    ifi.fwdAveCharWidth = DesignWord(design.averageWidth);
    ifi.fwdMaxCharInc = DesignWord(face->max_advance_width);
    return ifi;
}

// FreeType turns the outlines with y growing upwards.
FT_Matrix RotationOf(LONG escapement) {
    const Turn turn = TurnOf(escapement);
    const auto fixed = [](double v) { return static_cast<FT_Fixed>(std::lround(v * 65536)); };
    return {fixed(turn.cosine), fixed(-turn.sine), fixed(turn.sine), fixed(turn.cosine)};
}

void SizeFace(FT_Face face, double emX, double emY, LONG escapement) {
    FT_Set_Char_Size(face, std::lround(emX * 64), std::lround(emY * 64), 72, 72);
    if (NormalTenths(escapement)) {
        FT_Matrix rotation = RotationOf(escapement);
        FT_Set_Transform(face, &rotation, nullptr);
    }
}

// The pixels of a HarfBuzz position (26.6 fixed point), rounded as glyph advances are.
LONG Pixels(hb_position_t position) {
    return static_cast<LONG>(std::lround(position / 64.0));
}

// The request with nothing after the face name's terminator, so that equal requests compare
// equal byte for byte.
LOGFONTW Canonical(const LOGFONTW& request) {
    LOGFONTW canonical = request;
    const size_t capacity = std::size(canonical.lfFaceName);
    const auto* name = std::begin(canonical.lfFaceName);
    const size_t length = std::find(name, name + capacity, u'\0') - name;
    std::fill(canonical.lfFaceName + length, canonical.lfFaceName + capacity, u'\0');
    return canonical;
}

// The fonts realised last, the most recent first.
struct SharedFonts {
    static constexpr size_t kKept = 16;
    struct Entry {
        LOGFONTW request;
        SIZE resolution;
        std::shared_ptr<Font> font;
    };
    std::mutex mutex;
    std::deque<Entry> entries;
};

SharedFonts& SharedFontList() {
    Library();  // made first, so that it outlives the fonts kept here
    static SharedFonts fonts;
    return fonts;
}

}  // namespace

std::shared_ptr<Font> Font::Shared(const LOGFONTW& request, SIZE resolution) {
    const LOGFONTW canonical = Canonical(request);
    SharedFonts& shared = SharedFontList();
    std::lock_guard lock(shared.mutex);
    auto& entries = shared.entries;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
        return std::memcmp(&entry.request, &canonical, sizeof(canonical)) == 0 &&
               entry.resolution.cx == resolution.cx && entry.resolution.cy == resolution.cy;
    });
    if (found != entries.end()) {
        auto entry = std::move(*found);
        entries.erase(found);
        entries.push_front(std::move(entry));
        return entries.front().font;
    }
    std::shared_ptr<Font> font = Realize(canonical, resolution);
    if (!font)
        return nullptr;
    entries.push_front({canonical, resolution, font});
    if (entries.size() > SharedFonts::kKept)
        entries.pop_back();
    return font;
}

std::unique_ptr<Font> Font::Realize(const LOGFONTW& request, SIZE resolution) {
    const std::string file = FontFileFor(request);
    FT_Face face = OpenFace(file);
    if (!face) {
        OutputDebugStringA(("Font file " + file +
                            " cannot be opened: Debian's fonts-dejavu-core and fonts-dejavu-extra "
                            "provide the faces\n")
                               .c_str());
        return Fail(ERROR_FILE_NOT_FOUND, nullptr);
    }
    const EmSize em = EmSizeFor(face, request, resolution);
    if (!IsRenderable(em)) {
        CloseFace(face);
        return Fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    SizeFace(face, em.x, em.y, request.lfEscapement);
    std::unique_ptr<Font> font(new Font(face, request, em.x, em.y));
    font->metrics_ = MetricsFor(face, request, em);
    font->description_ = DescriptionFor(face, request, font->metrics_);
    font->cxMax = static_cast<ULONG>(font->metrics_.maxCharWidth);
    font->sizLogResPpi = resolution;
    font->ulStyleSize = static_cast<ULONG>(std::lround(em.y * 72 / VerticalDpi(resolution)));
    return font;
}

Font::Font(FT_FaceRec_* face, const LOGFONTW& request, double emX, double emY)
    : FONTOBJ{},
      face_(face),
      escapement_(request.lfEscapement),
      bold_(request.lfWeight >= FW_SEMIBOLD),
      emX_(emX),
      emY_(emY),
      faces_(1 + LinkedFaceFiles(bold_).size()) {
    faces_[0] = {face, nullptr, true};
    iUniq = NextUniqueness();
    flFontType = FO_TYPE_TRUETYPE;
    iTTUniq = reinterpret_cast<ULONG_PTR>(face);
}

Font::~Font() {
    for (Face& face : faces_) {
        if (face.shaper)
            hb_font_destroy(face.shaper);
        if (face.face)
            CloseFace(face.face);
    }
}

FT_Face Font::FaceAt(unsigned number) {
    if (number >= faces_.size())
        return nullptr;
    Face& face = faces_[number];
    if (!face.opened) {
        face.opened = true;
        const FaceFile& file = LinkedFaceFiles(bold_)[number - 1];
        face.face = OpenFace(file.path, file.index);
        if (face.face)
            SizeFace(face.face, emX_, emY_, escapement_);
        else
            OutputDebugStringA(("Linked font file " + file.path + " cannot be opened\n").c_str());
    }
    return face.face;
}

unsigned Font::FaceFor(char32_t character) {
    std::lock_guard lock(mutex_);
    return FaceForLocked(character);
}

unsigned Font::FaceForLocked(char32_t character) {
    const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
    if (control)
        return 0;
    const bool linkedFirst = PrefersLinkedFace(character);
    if (!linkedFirst && FT_Get_Char_Index(face_, character))
        return 0;
    for (unsigned number = 1; number < faces_.size(); ++number) {
        const FT_Face face = FaceAt(number);
        if (face && FT_Get_Char_Index(face, character))
            return number;
    }
    return 0;
}

HGLYPH Font::GlyphOf(char32_t character) {
    std::lock_guard lock(mutex_);
    const unsigned number = FaceForLocked(character);
    return (number << kFaceShift) | FT_Get_Char_Index(FaceAt(number), character);
}

std::vector<ShapedGlyph> Font::Shape(std::u16string_view text, size_t start, size_t length,
                                     unsigned number, bool rightToLeft) {
    std::lock_guard lock(mutex_);
    const FT_Face ftFace = FaceAt(number);
    if (!ftFace)
        return {};
    Face& face = faces_[number];
    if (!face.shaper) {
        face.shaper = hb_ft_font_create(ftFace, nullptr);
        hb_ft_font_set_load_flags(face.shaper, FT_LOAD_TARGET_MONO);
    }
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(start),
                        static_cast<int>(length));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<ShapedGlyph> shaped;
    for (unsigned i = 0; i < count; ++i) {
        shaped.push_back({(number << kFaceShift) | (infos[i].codepoint & kGlyphIndexMask),
                          infos[i].cluster, Pixels(positions[i].x_advance),
                          Pixels(positions[i].x_offset), Pixels(positions[i].y_offset)});
    }
    hb_buffer_destroy(buffer);
    return shaped;
}

const GLYPHDATA* Font::Glyph(HGLYPH glyph) {
    std::lock_guard lock(mutex_);
    auto [entry, added] = glyphs_.try_emplace(glyph);
    if (added && !Render(glyph, entry->second)) {
        glyphs_.erase(entry);
        return nullptr;
    }
    return &entry->second.data;
}

bool Font::Render(HGLYPH glyph, RenderedGlyph& rendered) {
    const FT_Face face = FaceAt(glyph >> kFaceShift);
    if (!face || FT_Load_Glyph(face, glyph & kGlyphIndexMask, FT_LOAD_TARGET_MONO) ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) {
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows)
        return false;
    const LONG width = bitmap.width, rows = bitmap.rows, rowBytes = (width + 7) / 8;
    const size_t bytes = offsetof(GLYPHBITS, aj) + static_cast<size_t>(rowBytes) * rows;
    rendered.storage.assign((std::max(bytes, sizeof(GLYPHBITS)) + 3) / 4, 0);
    auto* bits = reinterpret_cast<GLYPHBITS*>(rendered.storage.data());
    bits->ptlOrigin = {slot->bitmap_left, -slot->bitmap_top};
    bits->sizlBitmap = {width, rows};
    for (LONG row = 0; row < rows; ++row) {
        const LONG from = bitmap.pitch >= 0 ? row : rows - 1 - row;
        std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(from) * std::abs(bitmap.pitch), rowBytes,
                    bits->aj + static_cast<size_t>(row) * rowBytes);
    }
    const FT_Glyph_Metrics& metrics = slot->metrics;
    GLYPHDATA& data = rendered.data;
    data.gdf.pgb = bits;
    data.hg = glyph;
    data.fxD = static_cast<FIX>(metrics.horiAdvance / 4);
    data.fxA = static_cast<FIX>(metrics.horiBearingX / 4);
    data.fxAB = static_cast<FIX>((metrics.horiBearingX + metrics.width) / 4);
    data.fxInkTop = static_cast<FIX>(metrics.horiBearingY / 4);
    data.fxInkBottom = static_cast<FIX>((metrics.horiBearingY - metrics.height) / 4);
    data.rclInk = {bits->ptlOrigin.x, bits->ptlOrigin.y, bits->ptlOrigin.x + width,
                   bits->ptlOrigin.y + rows};
    data.ptqD = {static_cast<LONGLONG>(slot->advance.x) << 26,
                 -(static_cast<LONGLONG>(slot->advance.y) << 26)};
    return true;
}

}  // namespace platform::gdi

using namespace platform::gdi;

ULONG APIENTRY FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG cGlyph, HGLYPH* phg,
                                  PVOID* ppvGlyph) try {
    if (!pfo || !phg || !ppvGlyph || iMode != FO_GLYPHBITS || cGlyph == 0)
        return 0;
    const GLYPHDATA* data = static_cast<Font*>(pfo)->Glyph(*phg);
    *ppvGlyph = const_cast<GLYPHDATA*>(data);
    return data ? 1 : 0;
}
EXPORT_GUARD(0)

IFIMETRICS* APIENTRY FONTOBJ_pifi(FONTOBJ* pfo) try {
    return pfo ? static_cast<Font*>(pfo)->Description() : nullptr;
}
EXPORT_GUARD(nullptr)
