// Property sheet pages: the page record kept from CreatePropertySheetPageW to
// DestroyPropertySheetPage, its title and template, and the page window made from it.
#pragma once

#include <prsht.h>

#include <string>
#include <vector>

#include <windows.h>

struct PropertySheetPage {
    std::vector<BYTE> record;  // the caller's PROPSHEETPAGEW, all dwSize bytes of it
    std::u16string title;
    SIZE templateSize{};  // dialog units

    PROPSHEETPAGEW& Record() { return *reinterpret_cast<PROPSHEETPAGEW*>(record.data()); }
};

namespace platform::user {

// True for a page handle that CreatePropertySheetPageW gave and nothing destroyed yet.
bool IsLivePage(HPROPSHEETPAGE page);
// PSPCB_CREATE, then the page's dialog as a hidden child of `sheet`; null when the callback
// refuses or the template cannot be made.
HWND MakePageWindow(HPROPSHEETPAGE page, HWND sheet);
bool PageHasHelp(HPROPSHEETPAGE page);

}  // namespace platform::user
