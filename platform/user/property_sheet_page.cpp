#include "user/property_sheet_page.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <set>

#include <platform_extensions.h>

#include "resources/dialog_template.h"
#include "user/dialog_builder.h"

namespace platform::user {
namespace {

std::mutex& PagesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<HPROPSHEETPAGE>& Pages() {
    static auto* pages = new std::set<HPROPSHEETPAGE>;
    return *pages;
}

const void* TemplateOf(PROPSHEETPAGEW& record, size_t& size) {
    if (record.dwFlags & PSP_DLGINDIRECT) {
        size = kInMemoryTemplateSize;
        return record.pResource;
    }
    return record.pszTemplate ? FindDialogTemplate(record.hInstance, record.pszTemplate, &size)
                              : nullptr;
}

std::u16string TitleFrom(const PROPSHEETPAGEW& record, const std::u16string& templateTitle) {
    if (!(record.dwFlags & PSP_USETITLE) || !record.pszTitle)
        return templateTitle;
    if (!IS_INTRESOURCE(record.pszTitle))
        return record.pszTitle;
    std::array<WCHAR, 256> text{};
    const int length = LoadStringW(record.hInstance,
                                   static_cast<UINT>(reinterpret_cast<ULONG_PTR>(record.pszTitle)),
                                   text.data(), static_cast<int>(text.size()));
    return std::u16string(text.data(), static_cast<size_t>(std::max(length, 0)));
}

UINT Callback(HPROPSHEETPAGE page, UINT message) {
    PROPSHEETPAGEW& record = page->Record();
    if (!(record.dwFlags & PSP_USECALLBACK) || !record.pfnCallback)
        return 1;
    return record.pfnCallback(nullptr, message, &record);
}

// What a page's template may not keep: it becomes a child without a frame of its own.
constexpr DWORD kPageStylesRemoved = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                     WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_DISABLED | WS_VISIBLE |
                                     DS_MODALFRAME | DS_CENTER;

}  // namespace

bool IsLivePage(HPROPSHEETPAGE page) {
    std::lock_guard lock(PagesMutex());
    return page && Pages().count(page);
}

bool PageHasHelp(HPROPSHEETPAGE page) {
    return page->Record().dwFlags & PSP_HASHELP;
}

HWND MakePageWindow(HPROPSHEETPAGE page, HWND sheet) {
    if (!Callback(page, PSPCB_CREATE))
        return nullptr;
    PROPSHEETPAGEW& record = page->Record();
    size_t size = 0;
    const void* dialogTemplate = TemplateOf(record, size);
    if (!dialogTemplate)
        return nullptr;
    return BuildDialog(
        record.hInstance, dialogTemplate, size, sheet, record.pfnDlgProc,
        reinterpret_cast<LPARAM>(&record), false,
        {kPageStylesRemoved, WS_CHILD | DS_CONTROL | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT});
}

}  // namespace platform::user

using namespace platform::user;

HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW record) {
    if (!record || record->dwSize < PROPSHEETPAGEW_V1_SIZE)
        return platform::Fail<HPROPSHEETPAGE>(ERROR_INVALID_PARAMETER);
    auto page = new PropertySheetPage;
    page->record.assign(std::max<size_t>(record->dwSize, sizeof(PROPSHEETPAGEW)), 0);
    std::copy_n(reinterpret_cast<const BYTE*>(record), record->dwSize, page->record.data());
    size_t size = 0;
    std::u16string templateTitle;
    if (const void* dialogTemplate = TemplateOf(page->Record(), size)) {
        if (const auto parsed = platform::resources::ParseDialogTemplate(
                {static_cast<const BYTE*>(dialogTemplate), size})) {
            templateTitle = parsed->title;
            page->templateSize = {parsed->head.cx, parsed->head.cy};
        }
    }
    page->title = TitleFrom(page->Record(), templateTitle);
    {
        std::lock_guard lock(PagesMutex());
        Pages().insert(page);
    }
    Callback(page, PSPCB_ADDREF);
    return page;
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
    {
        std::lock_guard lock(PagesMutex());
        if (!page || !Pages().erase(page))
            return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    Callback(page, PSPCB_RELEASE);
    delete page;
    return TRUE;
}
