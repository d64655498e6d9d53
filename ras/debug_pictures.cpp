#include "debug_pictures.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <platform_extensions.h>

#include "object_map.h"

namespace {

constexpr ULONG kMapValues = 256;
constexpr COLORREF kUnknownKindColor = RGB(255, 0, 255);

struct KindColor {
    ObjectKind kind;
    COLORREF color;
};

constexpr KindColor kKindColors[] = {
    {kNothingDrawn, RGB(255, 255, 255)}, {kImage, RGB(0, 0, 255)},
    {kGreyImage, RGB(160, 160, 160)},    {kColouredText, RGB(255, 0, 0)},
    {kBlackText, RGB(0, 0, 0)},          {kColouredVector, RGB(0, 160, 0)},
    {kBlackVector, RGB(64, 64, 64)},
};

std::filesystem::path PictureDirectory() {
    const char* directory = std::getenv("PLATFORM_SAVE_PAGES");
    return directory != nullptr ? directory : "";
}

std::vector<ULONG> KindPalette() {
    std::vector<ULONG> colors(kMapValues, kUnknownKindColor);
    for (const KindColor& entry : kKindColors) {
        colors[entry.kind] = entry.color;
    }
    return colors;
}

}  // namespace

void SaveObjectMapPicture(const PDEV& pdev) {
    const std::filesystem::path directory = PictureDirectory();
    if (directory.empty() || pdev.ObjectMap == nullptr) {
        return;
    }
    const std::filesystem::path file =
        directory / ("page-" + std::to_string(pdev.PageCount) + "-objects.png");
    std::vector<ULONG> colors = KindPalette();
    const HPALETTE palette = EngCreatePalette(PAL_INDEXED, kMapValues, colors.data(), 0, 0, 0);
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    if (!platform::gdi::SaveSurfaceAsPng(*pdev.ObjectMap, file, palette)) {
        OutputDebugStringA(("cvau: cannot save the object map as " + file.string() + "\n").c_str());
    }
    EngDeletePalette(palette);
}
