#include "gdi_application/page_capture.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

namespace platform::gdi {
namespace {

struct PageDirectory {
    std::mutex mutex;
    std::optional<std::filesystem::path> chosen;
};

PageDirectory& Pages() {
    static PageDirectory pages;
    return pages;
}

std::filesystem::path Directory() {
    PageDirectory& pages = Pages();
    std::lock_guard lock(pages.mutex);
    if (pages.chosen)
        return *pages.chosen;
    const char* fromEnvironment = std::getenv("PLATFORM_SAVE_PAGES");
    return fromEnvironment ? fromEnvironment : "";
}

std::string SafeName(const std::u16string& printerName) {
    std::string name;
    for (const char16_t c : printerName) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        name += plain ? static_cast<char>(c) : '_';
    }
    return name;
}

}  // namespace

const SURFOBJ* PageSurfaceOf(HDC hdc) {
    const auto dc = FindDc(hdc);
    if (!dc || !dc->IsPrinter() || !dc->printer->pdev.surface)
        return nullptr;
    return &dc->printer->pdev.surface->object;
}

void SavePagesTo(const std::filesystem::path& directory) {
    PageDirectory& pages = Pages();
    std::lock_guard lock(pages.mutex);
    pages.chosen = directory;
}

void SavePageIfAsked(const DeviceContext& dc) {
    const std::filesystem::path directory = Directory();
    if (directory.empty())
        return;
    const PrinterDevice& device = *dc.printer;
    const std::filesystem::path file =
        directory / (SafeName(device.printerName) + "-job" + std::to_string(device.document.jobId) +
                     "-page" + std::to_string(device.document.pagesStarted) + ".png");
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    if (!SaveSurfaceAsPng(device.pdev.surface->object, file, device.pdev.devInfo.hpalDefault)) {
        OutputDebugStringA(("gdi: cannot save the page as " + file.string() + "\n").c_str());
    }
}

}  // namespace platform::gdi
