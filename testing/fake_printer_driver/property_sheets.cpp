// The fake driver's document and device property sheets: two pages run through the common
// property sheet protocol, each reason and page event journalled ("Sheet INIT", "Page Card
// PSN_APPLY" ...). A page that goes after an apply reports result 1, which copies the input
// DEVMODE to the output one, as a driver hands its settings back.
#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <winddiui.h>
#include <windows.h>

#include "driver_state.h"
#include "property_pages.h"

namespace fake_driver {
namespace {

struct Sheet {
    PROPSHEETUI_INFO* info = nullptr;
    DOCUMENTPROPERTYHEADER* document = nullptr;  // null for the device sheet
    LONG_PTR pages[2] = {};
    bool applied[2] = {};
};

Sheet* sheet = nullptr;  // the sheet open in this process

const char* kPageNames[] = {"Card", "Layout"};

HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

void FillCardPage(HWND page) {
    SendDlgItemMessageW(page, IDC_COPIES_SPIN, UDM_SETRANGE32, 1, 999);
    SendDlgItemMessageW(page, IDC_COPIES_SPIN, UDM_SETPOS32, 0, 1);
    SendDlgItemMessageW(page, IDC_DARKNESS, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendDlgItemMessageW(page, IDC_DARKNESS, TBM_SETPOS, TRUE, 5);
    CheckRadioButton(page, IDC_ONE_SIDE, IDC_BOTH_SIDES, IDC_BOTH_SIDES);
    SendDlgItemMessageW(page, IDC_FILM_LEFT, PBM_SETPOS, 70, 0);
}

void FillLayoutPage(HWND page) {
    const HWND tree = GetDlgItem(page, IDC_AREAS);
    HTREEITEM first = nullptr;
    for (int i = 1; i <= 5; ++i) {
        WCHAR text[32];
        wsprintfW(text, u"%ws %d", u"Front area", i);
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = text;
        insert.item.lParam = i - 1;
        const auto item = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        first = first ? first : item;
    }
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
    SendDlgItemMessageW(page, IDC_ADDRESS, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 20));
}

INT_PTR Notification(HWND page, int slot, const NMHDR& header) {
    const std::string name = std::string("Page ") + kPageNames[slot];
    switch (header.code) {
        case PSN_SETACTIVE:
            Note(name + " PSN_SETACTIVE");
            break;
        case PSN_KILLACTIVE:
            Note(name + " PSN_KILLACTIVE");
            break;
        case PSN_APPLY:
            Note(name + " PSN_APPLY");
            if (sheet)
                sheet->applied[slot] = true;
            break;
        case PSN_RESET:
            Note(name + " PSN_RESET");
            break;
        default:
            return FALSE;
    }
    SetWindowLongPtrW(page, DWLP_MSGRESULT, 0);
    return TRUE;
}

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const int slot = static_cast<int>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
        SetWindowLongPtrW(page, DWLP_USER, slot);
        Note(std::string("Page ") + kPageNames[slot] + " WM_INITDIALOG");
        if (slot == 0)
            FillCardPage(page);
        else
            FillLayoutPage(page);
        return TRUE;
    }
    const int slot = static_cast<int>(GetWindowLongPtrW(page, DWLP_USER));
    if (message == WM_NOTIFY)
        return Notification(page, slot, *reinterpret_cast<const NMHDR*>(lParam));
    if (message == WM_DESTROY && sheet && sheet->applied[slot]) {
        Note(std::string("Page ") + kPageNames[slot] + " WM_DESTROY result 1");
        sheet->info->pfnComPropSheet(sheet->info->hComPropSheet, CPSFUNC_SET_RESULT,
                                     sheet->pages[slot], 1);
    }
    return FALSE;
}

UINT CALLBACK PageCallback(HWND, UINT message, PROPSHEETPAGEW* page) {
    if (message == PSPCB_RELEASE)
        Note(std::string("Page ") + kPageNames[page->lParam] + " PSPCB_RELEASE");
    return 1;
}

void AddPages(Sheet& open) {
    for (int slot = 0; slot < 2; ++slot) {
        PROPSHEETPAGEW record{};
        record.dwSize = sizeof record;
        record.dwFlags = PSP_USETITLE | PSP_USECALLBACK;
        record.hInstance = ThisModule();
        record.pszTemplate = MAKEINTRESOURCEW(slot == 0 ? IDD_CARD_PAGE : IDD_LAYOUT_PAGE);
        record.pszTitle = slot == 0 ? u"Card" : u"Layout";
        record.pfnDlgProc = PageProc;
        record.lParam = slot;
        record.pfnCallback = PageCallback;
        open.pages[slot] =
            open.info->pfnComPropSheet(open.info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW,
                                       reinterpret_cast<LPARAM>(&record), 0);
    }
}

void CopyDevmode(const DOCUMENTPROPERTYHEADER& header) {
    if (!header.pdmOut || !header.pdmIn || !(header.fMode & (DM_COPY | DM_UPDATE)))
        return;
    const size_t size =
        std::min<size_t>(header.cbOut, header.pdmIn->dmSize + header.pdmIn->dmDriverExtra);
    std::memmove(header.pdmOut, header.pdmIn, size);
}

LONG SheetFunction(PROPSHEETUI_INFO* info, LPARAM lParam, bool document) {
    switch (info->Reason) {
        case PROPSHEETUI_REASON_INIT:
            Note("Sheet INIT");
            sheet =
                new Sheet{info,
                          document ? reinterpret_cast<DOCUMENTPROPERTYHEADER*>(lParam) : nullptr,
                          {},
                          {}};
            AddPages(*sheet);
            info->UserData = reinterpret_cast<ULONG_PTR>(sheet);
            info->Result = 0;
            return 1;
        case PROPSHEETUI_REASON_GET_INFO_HEADER: {
            Note("Sheet GET_INFO_HEADER");
            auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam);
            header->Flags =
                document ? PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE : PSUIHDRF_PROPTITLE;
            header->pTitle = const_cast<LPWSTR>(document ? u"Card printing" : u"Card printer");
            header->hInst = ThisModule();
            return 1;
        }
        case PROPSHEETUI_REASON_SET_RESULT: {
            const auto* result = reinterpret_cast<SETRESULT_INFO*>(lParam);
            Note("Sheet SET_RESULT " + std::to_string(result->Result));
            if (result->Result == 1 && sheet && sheet->document)
                CopyDevmode(*sheet->document);
            info->Result = static_cast<ULONG_PTR>(result->Result);
            return 1;
        }
        case PROPSHEETUI_REASON_DESTROY:
            Note("Sheet DESTROY");
            delete sheet;
            sheet = nullptr;
            return 1;
        default:
            return -1;
    }
}

}  // namespace
}  // namespace fake_driver

using namespace fake_driver;

// Without an info record: the size of the DEVMODE the driver hands out, or the copy.
DLLEXPORT LONG DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) {
    if (info)
        return SheetFunction(info, lParam, true);
    auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(lParam);
    if (!header)
        return -1;
    Note("DrvDocumentPropertySheets mode=" + std::to_string(header->fMode));
    if (header->fMode == 0) {
        header->cbOut = sizeof(DEVMODEW);
        return sizeof(DEVMODEW);
    }
    CopyDevmode(*header);
    return 1;
}

DLLEXPORT LONG DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) {
    return info ? SheetFunction(info, lParam, false) : -1;
}
