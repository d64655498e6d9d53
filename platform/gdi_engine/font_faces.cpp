#include "gdi_engine/font_faces.h"

#include <algorithm>
#include <string_view>

namespace platform::gdi {
namespace {

enum class Family { Sans, Serif, Mono };

struct FaceName {
    std::string_view name;
    Family family;
};

constexpr FaceName kFaces[] = {
    {"arial", Family::Sans},
    {"helvetica", Family::Sans},
    {"verdana", Family::Sans},
    {"tahoma", Family::Sans},
    {"ms sans serif", Family::Sans},
    {"ms shell dlg", Family::Sans},
    {"ms shell dlg 2", Family::Sans},
    {"microsoft sans serif", Family::Sans},
    {"segoe ui", Family::Sans},
    {"calibri", Family::Sans},
    {"trebuchet ms", Family::Sans},
    {"dejavu sans", Family::Sans},
    {"times new roman", Family::Serif},
    {"times", Family::Serif},
    {"georgia", Family::Serif},
    {"ms serif", Family::Serif},
    {"cambria", Family::Serif},
    {"garamond", Family::Serif},
    {"book antiqua", Family::Serif},
    {"dejavu serif", Family::Serif},
    {"courier new", Family::Mono},
    {"courier", Family::Mono},
    {"consolas", Family::Mono},
    {"lucida console", Family::Mono},
    {"fixedsys", Family::Mono},
    {"terminal", Family::Mono},
    {"dejavu sans mono", Family::Mono},
};

constexpr std::string_view kFontDirectory = "/usr/share/fonts/truetype/dejavu/";
constexpr std::string_view kCjkDirectory = "/usr/share/fonts/opentype/noto/";
constexpr std::string_view kNotoDirectory = "/usr/share/fonts/truetype/noto/";

// The faces of the Noto Sans CJK collection.
enum CjkFace : long {
    kJapaneseFace = 0,
    kKoreanFace = 1,
    kSimplifiedChineseFace = 2,
    kTraditionalChineseFace = 3
};

// Primary language ids, and the Chinese sublanguages written in simplified characters.
constexpr WORD kChinese = 0x04;
constexpr WORD kKorean = 0x12;
constexpr WORD kSimplifiedChinese = 0x02;  // China
constexpr WORD kSingaporeChinese = 0x04;

CjkFace CjkFaceFor(LANGID language) {
    switch (PRIMARYLANGID(language)) {
        case kKorean:
            return kKoreanFace;
        case kChinese:
            return SUBLANGID(language) == kSimplifiedChinese ||
                           SUBLANGID(language) == kSingaporeChinese
                       ? kSimplifiedChineseFace
                       : kTraditionalChineseFace;
        default:
            return kJapaneseFace;
    }
}

std::vector<FaceFile> LinkedFaces(bool bold) {
    const std::string weight = bold ? "Bold" : "Regular";
    return {{std::string(kCjkDirectory) + "NotoSansCJK-" + weight + ".ttc",
             CjkFaceFor(GetSystemDefaultLangID())},
            {std::string(kNotoDirectory) + "NotoSansArabic-" + weight + ".ttf", 0}};
}

std::string LowerAsciiName(const WCHAR* name) {
    std::string lower;
    for (size_t i = 0; i < LF_FACESIZE && name[i]; ++i) {
        const WCHAR c = name[i];
        lower.push_back(c < 0x80 ? static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c) : '?');
    }
    return lower;
}

Family FamilyOf(const LOGFONTW& request) {
    const std::string name = LowerAsciiName(request.lfFaceName);
    const auto known = std::find_if(std::begin(kFaces), std::end(kFaces),
                                    [&](const FaceName& face) { return face.name == name; });
    if (known != std::end(kFaces))
        return known->family;
    const BYTE family = request.lfPitchAndFamily & 0xF0;
    if ((request.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) {
        return Family::Mono;
    }
    return family == FF_ROMAN ? Family::Serif : Family::Sans;
}

std::string_view StyleSuffix(Family family, bool bold, bool italic) {
    const bool oblique = family != Family::Serif;
    if (bold && italic)
        return oblique ? "-BoldOblique" : "-BoldItalic";
    if (bold)
        return "-Bold";
    if (italic)
        return oblique ? "-Oblique" : "-Italic";
    return "";
}

}  // namespace

const std::vector<FaceFile>& LinkedFaceFiles(bool bold) {
    static const std::vector<FaceFile> regular = LinkedFaces(false);
    static const std::vector<FaceFile> heavy = LinkedFaces(true);
    return bold ? heavy : regular;
}

bool PrefersLinkedFace(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

std::string FontFileFor(const LOGFONTW& request) {
    const Family family = FamilyOf(request);
    const std::string_view stem = family == Family::Sans    ? "DejaVuSans"
                                  : family == Family::Serif ? "DejaVuSerif"
                                                            : "DejaVuSansMono";
    const bool bold = request.lfWeight >= FW_SEMIBOLD;
    return std::string(kFontDirectory) + std::string(stem) +
           std::string(StyleSuffix(family, bold, request.lfItalic)) + ".ttf";
}

}  // namespace platform::gdi
