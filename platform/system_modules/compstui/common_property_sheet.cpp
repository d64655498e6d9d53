// The common property sheet library (compstui.dll): CommonPropertySheetUIW runs a caller's
// sheet function through its reasons (INIT, GET_INFO_HEADER, then the sheet, SET_RESULT for
// each page's result, DESTROY last) and serves the pages it adds and the results they report.
#include <compstui.h>
#include <prsht.h>

#include <vector>

#include <platform_extensions.h>
#include <windows.h>

namespace {

// One running sheet: its handle is the address of this record.
struct ComPropSheet {
    PFNPROPSHEETUI sheetFunction;
    PROPSHEETUI_INFO info;
    std::vector<HPROPSHEETPAGE> pages;
};

LONG CallSheetFunction(ComPropSheet& sheet, WORD reason, LPARAM lParam) {
    sheet.info.Reason = reason;
    return sheet.sheetFunction(&sheet.info, lParam);
}

bool HasTemplate(const PROPSHEETPAGEW& record) {
    return (record.dwFlags & PSP_DLGINDIRECT) ? record.pResource != nullptr
                                              : record.pszTemplate != nullptr;
}

// A page record without a template and without a dialog procedure adds nothing.
LONG_PTR AddPage(ComPropSheet& sheet, const PROPSHEETPAGEW* record) {
    if (!record || record->dwSize < PROPSHEETPAGEW_V1_SIZE ||
        (!HasTemplate(*record) && !record->pfnDlgProc))
        return 0;
    const HPROPSHEETPAGE page = CreatePropertySheetPageW(record);
    if (!page)
        return 0;
    sheet.pages.push_back(page);
    return reinterpret_cast<LONG_PTR>(page);
}

// A page's result reaches the sheet function as SET_RESULT, also while the pages go.
LONG_PTR SetResult(ComPropSheet& sheet, LPARAM page, LPARAM result) {
    SETRESULT_INFO setResult{};
    setResult.cbSize = sizeof setResult;
    setResult.hSetResult = reinterpret_cast<HANDLE>(page);
    setResult.Result = result;
    return CallSheetFunction(sheet, PROPSHEETUI_REASON_SET_RESULT,
                             reinterpret_cast<LPARAM>(&setResult));
}

LONG_PTR CALLBACK ComPropSheetFunction(HANDLE handle, UINT function, LPARAM lParam1,
                                       LPARAM lParam2) {
    auto* sheet = static_cast<ComPropSheet*>(handle);
    if (!sheet)
        return 0;
    switch (function) {
        case CPSFUNC_ADD_PROPSHEETPAGEW:
            return AddPage(*sheet, reinterpret_cast<const PROPSHEETPAGEW*>(lParam1));
        case CPSFUNC_SET_RESULT:
            return SetResult(*sheet, lParam1, lParam2);
        default:
            return 0;
    }
}

DWORD SheetFlags(const PROPSHEETUI_INFO_HEADER& header) {
    DWORD flags = PSH_USEICONID;
    if (header.Flags & PSUIHDRF_NOAPPLYNOW)
        flags |= PSH_NOAPPLYNOW;
    if (header.Flags & PSUIHDRF_PROPTITLE)
        flags |= PSH_PROPTITLE;
    if (header.Flags & PSUIHDRF_USEHICON)
        flags = (flags & ~PSH_USEICONID) | PSH_USEHICON;
    return flags;
}

INT_PTR ShowSheet(ComPropSheet& sheet, HWND owner) {
    PROPSHEETUI_INFO_HEADER header{};
    header.cbSize = sizeof header;
    header.hWndParent = owner;
    if (CallSheetFunction(sheet, PROPSHEETUI_REASON_GET_INFO_HEADER,
                          reinterpret_cast<LPARAM>(&header)) <= 0)
        return -1;
    PROPSHEETHEADERW sheetHeader{};
    sheetHeader.dwSize = sizeof sheetHeader;
    sheetHeader.dwFlags = SheetFlags(header);
    sheetHeader.hwndParent = header.hWndParent;
    sheetHeader.hInstance = header.hInst;
    if (header.Flags & PSUIHDRF_USEHICON)
        sheetHeader.hIcon = header.hIcon;
    else
        sheetHeader.pszIcon = MAKEINTRESOURCEW(header.IconID);
    sheetHeader.pszCaption = header.pTitle;
    sheetHeader.nPages = static_cast<UINT>(sheet.pages.size());
    sheetHeader.phpage = sheet.pages.data();
    // The sheet releases its pages when it ends.
    const INT_PTR result = PropertySheetW(&sheetHeader);
    sheet.pages.clear();
    return result;
}

}  // namespace

DLLEXPORT LONG CommonPropertySheetUIW(HWND owner, PFNPROPSHEETUI sheetFunction, LPARAM lParam,
                                      LPDWORD result) try {
    if (!sheetFunction)
        return platform::Fail<LONG>(ERROR_INVALID_PARAMETER, ERR_CPSUI_GETLASTERROR);
    ComPropSheet sheet{sheetFunction, {}, {}};
    sheet.info.cbSize = sizeof sheet.info;
    sheet.info.Version = PROPSHEETUI_INFO_VERSION;
    sheet.info.Flags = PSUIINFO_UNICODE;
    sheet.info.hComPropSheet = &sheet;
    sheet.info.pfnComPropSheet = ComPropSheetFunction;
    sheet.info.lParamInit = lParam;
    INT_PTR shown = -1;
    if (CallSheetFunction(sheet, PROPSHEETUI_REASON_INIT, lParam) > 0)
        shown = ShowSheet(sheet, owner);
    for (HPROPSHEETPAGE page : sheet.pages)
        DestroyPropertySheetPage(page);  // pages added but never shown
    CallSheetFunction(sheet, PROPSHEETUI_REASON_DESTROY, shown > 0);
    if (result)
        *result = static_cast<DWORD>(sheet.info.Result);
    if (shown < 0)
        return platform::Fail<LONG>(ERROR_CANCELLED, ERR_CPSUI_GETLASTERROR);
    return shown > 0 ? CPSUI_OK : CPSUI_CANCEL;
}
EXPORT_GUARD(ERR_CPSUI_GETLASTERROR)
