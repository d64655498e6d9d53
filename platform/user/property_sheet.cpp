// The property sheet: a modal dialog with a tab per page, OK, Cancel, Apply and Help. A page's
// window is made when its tab is first shown; leaving a page asks it (PSN_KILLACTIVE, which may
// refuse); OK and Apply send PSN_APPLY to every page made so far, in order; Cancel sends
// PSN_RESET. When the sheet ends, every page is released (PSPCB_RELEASE) once.
#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "user/modal_loop.h"
#include "user/property_sheet_page.h"

namespace platform::user {
namespace {

constexpr int kTabControlId = 0x3020;
constexpr int kApplyId = 0x3021;
// The layout, in the sheet's dialog units.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

struct SheetPage {
    HPROPSHEETPAGE page;
    HWND window = nullptr;
    bool changed = false;
};

struct Sheet {
    DWORD flags = 0;
    std::u16string title;
    UINT startPage = 0;
    std::u16string startTitle;
    std::vector<SheetPage> pages;
    HWND hwnd = nullptr;
    HWND tab = nullptr;
    int current = -1;
    bool applied = false;
    RECT pageArea{};
};

std::mutex& SheetsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<HWND, Sheet*>& Sheets() {
    static auto* sheets = new std::map<HWND, Sheet*>;
    return *sheets;
}

Sheet* SheetOf(HWND hwnd) {
    std::lock_guard lock(SheetsMutex());
    const auto found = Sheets().find(hwnd);
    return found == Sheets().end() ? nullptr : found->second;
}

LRESULT Notify(const Sheet& sheet, HWND page, UINT code, LPARAM lParam = 0) {
    PSHNOTIFY notification{};
    notification.hdr.hwndFrom = sheet.hwnd;
    notification.hdr.code = code;
    notification.lParam = lParam;
    return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notification));
}

HWND MakeButton(HWND sheet, int id, LPCWSTR text, DWORD style) {
    const HWND button =
        CreateWindowExW(0, WC_BUTTONW, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0,
                        sheet, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(button, WM_SETFONT, SendMessageW(sheet, WM_GETFONT, 0, 0), FALSE);
    return button;
}

RECT Units(HWND sheet, int x, int y, int cx, int cy) {
    RECT rect{x, y, x + cx, y + cy};
    MapDialogRect(sheet, &rect);
    return rect;
}

void Place(HWND window, const RECT& rect) {
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ShowsHelp(const Sheet& sheet) {
    return (sheet.flags & PSH_HASHELP) ||
           std::any_of(sheet.pages.begin(), sheet.pages.end(),
                       [](const SheetPage& p) { return PageHasHelp(p.page); });
}

// Buttons in a row from the right: Help, Apply, Cancel, OK; a hidden one gives up its place to
// the buttons left of it.
void PlaceButtons(const Sheet& sheet, int right, int top) {
    const RECT size = Units(sheet.hwnd, 0, 0, kButtonWidth, kButtonHeight);
    const int width = size.right;
    const int gap = Units(sheet.hwnd, 0, 0, kButtonGap, 0).right;
    const bool help = ShowsHelp(sheet);
    const bool apply = !(sheet.flags & PSH_NOAPPLYNOW);
    struct Slot {
        int id;
        bool shown;
    };
    const Slot slots[] = {{IDHELP, help}, {kApplyId, apply}, {IDCANCEL, true}, {IDOK, true}};
    int x = right;
    for (const Slot& slot : slots) {
        const HWND button = GetDlgItem(sheet.hwnd, slot.id);
        ShowWindow(button, slot.shown ? SW_SHOWNA : SW_HIDE);
        Place(button, {x - width, top, x, top + size.bottom});
        if (slot.shown)
            x -= width + gap;
    }
}

// The tab control holds the largest page; the buttons go below it; the sheet fits both.
void LayOut(Sheet& sheet) {
    SIZE largest{};
    for (const SheetPage& p : sheet.pages) {
        largest.cx = std::max<LONG>(largest.cx, p.page->templateSize.cx);
        largest.cy = std::max<LONG>(largest.cy, p.page->templateSize.cy);
    }
    const RECT margin = Units(sheet.hwnd, 0, 0, kMargin, kMargin);
    const RECT page = Units(sheet.hwnd, 0, 0, largest.cx, largest.cy);
    sheet.pageArea = page;
    SendMessageW(sheet.tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&sheet.pageArea));
    OffsetRect(&sheet.pageArea, margin.right - sheet.pageArea.left,
               margin.bottom - sheet.pageArea.top);
    const RECT tab = sheet.pageArea;
    Place(sheet.tab, tab);
    sheet.pageArea = tab;
    SendMessageW(sheet.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&sheet.pageArea));
    const int buttonsTop = tab.bottom + margin.bottom;
    PlaceButtons(sheet, tab.right, buttonsTop);
    RECT window{0, 0, tab.right + margin.right,
                buttonsTop + Units(sheet.hwnd, 0, 0, 0, kButtonHeight).bottom + margin.bottom};
    AdjustWindowRectEx(&window, static_cast<DWORD>(GetWindowLongPtrW(sheet.hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(sheet.hwnd, GWL_EXSTYLE)));
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (const HWND owner = GetWindow(sheet.hwnd, GW_OWNER))
        GetWindowRect(owner, &around);
    SetWindowPos(sheet.hwnd, nullptr, std::max<LONG>(0, (around.left + around.right - width) / 2),
                 std::max<LONG>(0, (around.top + around.bottom - height) / 2), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void InsertTab(const Sheet& sheet, size_t index) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(sheet.pages[index].page->title.c_str());
    SendMessageW(sheet.tab, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

void UpdateApply(const Sheet& sheet) {
    const bool changed = std::any_of(sheet.pages.begin(), sheet.pages.end(),
                                     [](const SheetPage& p) { return p.changed; });
    EnableWindow(GetDlgItem(sheet.hwnd, kApplyId), changed);
}

// Shows page `index`, making its window when it is first shown.
bool Activate(Sheet& sheet, int index) {
    if (index < 0 || index >= static_cast<int>(sheet.pages.size()))
        return false;
    SheetPage& page = sheet.pages[static_cast<size_t>(index)];
    if (!page.window) {
        page.window = MakePageWindow(page.page, sheet.hwnd);
        if (!page.window)
            return false;
        Place(page.window, sheet.pageArea);
        SetWindowPos(page.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    const int previous = sheet.current;
    sheet.current = index;
    SendMessageW(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    Notify(sheet, page.window, PSN_SETACTIVE);
    ShowWindow(page.window, SW_SHOWNA);
    if (previous >= 0 && previous != index && sheet.pages[static_cast<size_t>(previous)].window)
        ShowWindow(sheet.pages[static_cast<size_t>(previous)].window, SW_HIDE);
    EnableWindow(GetDlgItem(sheet.hwnd, IDHELP), PageHasHelp(page.page));
    return true;
}

HWND CurrentWindow(const Sheet& sheet) {
    return sheet.current >= 0 ? sheet.pages[static_cast<size_t>(sheet.current)].window : nullptr;
}

// Asks the current page whether it may be left; a page that refuses stays.
bool MayLeave(const Sheet& sheet) {
    const HWND page = CurrentWindow(sheet);
    return !page || !Notify(sheet, page, PSN_KILLACTIVE);
}

bool SwitchTo(Sheet& sheet, int index) {
    if (index == sheet.current)
        return true;
    return MayLeave(sheet) && Activate(sheet, index);
}

// PSN_APPLY to every page made so far; false when a page finds its values invalid.
bool Apply(Sheet& sheet, bool closing) {
    if (!MayLeave(sheet))
        return false;
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        if (!sheet.pages[i].window)
            continue;
        const LRESULT answer =
            Notify(sheet, sheet.pages[i].window, PSN_APPLY, closing ? TRUE : FALSE);
        if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE) {
            if (answer == PSNRET_INVALID)
                Activate(sheet, static_cast<int>(i));
            return false;
        }
    }
    for (SheetPage& page : sheet.pages)
        page.changed = false;
    sheet.applied = true;
    UpdateApply(sheet);
    return true;
}

void Cancel(Sheet& sheet) {
    for (const SheetPage& page : sheet.pages) {
        if (page.window)
            Notify(sheet, page.window, PSN_RESET);
    }
    EndDialog(sheet.hwnd, sheet.applied ? 1 : 0);
}

int IndexOf(const Sheet& sheet, HPROPSHEETPAGE page, HWND window) {
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        if ((page && sheet.pages[i].page == page) || (window && sheet.pages[i].window == window))
            return static_cast<int>(i);
    }
    return -1;
}

BOOL AddPage(Sheet& sheet, HPROPSHEETPAGE page) {
    if (!IsLivePage(page) || IndexOf(sheet, page, nullptr) >= 0)
        return FALSE;
    sheet.pages.push_back({page});
    InsertTab(sheet, sheet.pages.size() - 1);
    if (sheet.current < 0)
        Activate(sheet, 0);
    return TRUE;
}

// Removes a page (by handle, else by index): its window goes and the page is released.
void RemovePage(Sheet& sheet, WPARAM index, HPROPSHEETPAGE page) {
    const int at = page ? IndexOf(sheet, page, nullptr) : static_cast<int>(index);
    if (at < 0 || at >= static_cast<int>(sheet.pages.size()))
        return;
    const SheetPage removed = sheet.pages[static_cast<size_t>(at)];
    sheet.pages.erase(sheet.pages.begin() + at);
    SendMessageW(sheet.tab, TCM_DELETEITEM, static_cast<WPARAM>(at), 0);
    if (sheet.current == at) {
        sheet.current = -1;
        Activate(sheet, std::min(at, static_cast<int>(sheet.pages.size()) - 1));
    } else if (sheet.current > at) {
        --sheet.current;
        SendMessageW(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(sheet.current), 0);
    }
    if (removed.window)
        DestroyWindow(removed.window);
    DestroyPropertySheetPage(removed.page);
    UpdateApply(sheet);
}

void MarkChanged(Sheet& sheet, HWND window, bool changed) {
    const int at = IndexOf(sheet, nullptr, window);
    if (at >= 0)
        sheet.pages[static_cast<size_t>(at)].changed = changed;
    UpdateApply(sheet);
}

int StartIndex(const Sheet& sheet) {
    if (!sheet.startTitle.empty()) {
        for (size_t i = 0; i < sheet.pages.size(); ++i) {
            if (sheet.pages[i].page->title == sheet.startTitle)
                return static_cast<int>(i);
        }
        return 0;
    }
    return sheet.startPage < sheet.pages.size() ? static_cast<int>(sheet.startPage) : 0;
}

void Initialise(Sheet& sheet) {
    sheet.tab = CreateWindowExW(
        0, WC_TABCONTROLW, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 0, 0,
        0, sheet.hwnd, reinterpret_cast<HMENU>(kTabControlId), nullptr, nullptr);
    SendMessageW(sheet.tab, WM_SETFONT, SendMessageW(sheet.hwnd, WM_GETFONT, 0, 0), FALSE);
    MakeButton(sheet.hwnd, IDOK, u"OK", BS_DEFPUSHBUTTON);
    MakeButton(sheet.hwnd, IDCANCEL, u"Cancel", BS_PUSHBUTTON);
    MakeButton(sheet.hwnd, kApplyId, u"&Apply", BS_PUSHBUTTON);
    MakeButton(sheet.hwnd, IDHELP, u"Help", BS_PUSHBUTTON);
    EnableWindow(GetDlgItem(sheet.hwnd, kApplyId), FALSE);
    for (size_t i = 0; i < sheet.pages.size(); ++i)
        InsertTab(sheet, i);
    LayOut(sheet);
    Activate(sheet, StartIndex(sheet));
}

INT_PTR Answer(HWND hwnd, LRESULT value) {
    SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, value);
    return TRUE;
}

INT_PTR CALLBACK SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* sheet = reinterpret_cast<Sheet*>(lParam);
        sheet->hwnd = hwnd;
        {
            std::lock_guard lock(SheetsMutex());
            Sheets()[hwnd] = sheet;
        }
        Initialise(*sheet);
        return FALSE;
    }
    Sheet* sheet = SheetOf(hwnd);
    if (!sheet)
        return FALSE;
    switch (message) {
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    if (Apply(*sheet, true))
                        EndDialog(hwnd, 1);
                    return TRUE;
                case IDCANCEL:
                    Cancel(*sheet);
                    return TRUE;
                case kApplyId:
                    Apply(*sheet, false);
                    return TRUE;
                case IDHELP:
                    if (const HWND page = CurrentWindow(*sheet))
                        Notify(*sheet, page, PSN_HELP);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom != sheet->tab)
                return FALSE;
            if (header->code == TCN_SELCHANGING)
                return Answer(hwnd, MayLeave(*sheet) ? FALSE : TRUE);
            if (header->code == TCN_SELCHANGE)
                Activate(*sheet, static_cast<int>(SendMessageW(sheet->tab, TCM_GETCURSEL, 0, 0)));
            return TRUE;
        }
        case PSM_SETCURSEL: {
            const auto page = reinterpret_cast<HPROPSHEETPAGE>(lParam);
            const int index = page ? IndexOf(*sheet, page, nullptr) : static_cast<int>(wParam);
            return Answer(hwnd, SwitchTo(*sheet, index));
        }
        case PSM_ADDPAGE:
            return Answer(hwnd, AddPage(*sheet, reinterpret_cast<HPROPSHEETPAGE>(lParam)));
        case PSM_REMOVEPAGE:
            RemovePage(*sheet, wParam, reinterpret_cast<HPROPSHEETPAGE>(lParam));
            return Answer(hwnd, 0);
        case PSM_CHANGED:
        case PSM_UNCHANGED:
            MarkChanged(*sheet, reinterpret_cast<HWND>(wParam), message == PSM_CHANGED);
            return Answer(hwnd, 0);
        case WM_DESTROY: {
            std::lock_guard lock(SheetsMutex());
            Sheets().erase(hwnd);
            return FALSE;
        }
        default:
            return FALSE;
    }
}

// The sheet's own template: an empty dialog in the shell's dialog font, sized once its pages
// are known.
std::vector<BYTE> SheetTemplate(const std::u16string& title) {
    std::vector<BYTE> bytes;
    auto word = [&](WORD value) {
        bytes.push_back(static_cast<BYTE>(value & 0xFF));
        bytes.push_back(static_cast<BYTE>(value >> 8));
    };
    auto dword = [&](DWORD value) {
        word(static_cast<WORD>(value & 0xFFFF));
        word(static_cast<WORD>(value >> 16));
    };
    auto text = [&](std::u16string_view value) {
        for (char16_t c : value)
            word(c);
        word(0);
    };
    word(1);
    word(0xFFFF);
    dword(0);
    dword(WS_EX_CONTROLPARENT);
    dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT |
          WS_CLIPCHILDREN);
    for (int i = 0; i < 5; ++i)
        word(0);  // no items, placed and sized later
    word(0);      // no menu
    word(0);      // the dialog class
    text(title);
    word(8);
    word(FW_NORMAL);
    bytes.push_back(0);
    bytes.push_back(DEFAULT_CHARSET);
    text(u"MS Shell Dlg");
    return bytes;
}

std::u16string TextOrResource(HINSTANCE instance, LPCWSTR text) {
    if (!text)
        return {};
    if (!IS_INTRESOURCE(text))
        return text;
    WCHAR buffer[256] = {};
    const int length =
        LoadStringW(instance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)), buffer, 256);
    return std::u16string(buffer, static_cast<size_t>(std::max(length, 0)));
}

// The pages a header names, made from its records or taken from its handles.
std::vector<SheetPage> PagesOf(const PROPSHEETHEADERW& header) {
    std::vector<SheetPage> pages;
    const BYTE* record = reinterpret_cast<const BYTE*>(header.ppsp);
    for (UINT i = 0; i < header.nPages; ++i) {
        HPROPSHEETPAGE page = nullptr;
        if (header.dwFlags & PSH_PROPSHEETPAGE) {
            const auto* asRecord = reinterpret_cast<const PROPSHEETPAGEW*>(record);
            page = CreatePropertySheetPageW(asRecord);
            record += asRecord->dwSize;
        } else {
            page = header.phpage[i];
        }
        if (IsLivePage(page))
            pages.push_back({page});
    }
    return pages;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

INT_PTR PropertySheetW(LPCPROPSHEETHEADERW header) {
    if (!header || header->dwSize < PROPSHEETHEADERW_V1_SIZE || (header->nPages && !header->ppsp))
        return platform::Fail<INT_PTR>(ERROR_INVALID_PARAMETER, -1);
    if (header->dwFlags & PSH_MODELESS)
        return platform::Fail<INT_PTR>(ERROR_NOT_SUPPORTED, -1);
    Sheet sheet;
    sheet.flags = header->dwFlags;
    sheet.title = TextOrResource(header->hInstance, header->pszCaption);
    if (header->dwFlags & PSH_PROPTITLE)
        sheet.title += u" Properties";
    if (header->dwFlags & PSH_USEPSTARTPAGE)
        sheet.startTitle = TextOrResource(header->hInstance, header->pStartPage);
    else
        sheet.startPage = header->nStartPage;
    sheet.pages = PagesOf(*header);
    const std::vector<BYTE> sheetTemplate = SheetTemplate(sheet.title);
    const INT_PTR result = RunModalDialog(header->hwndParent, [&](HWND root) {
        return CreateDialogIndirectParamW(header->hInstance,
                                          reinterpret_cast<LPCDLGTEMPLATEW>(sheetTemplate.data()),
                                          root, SheetProc, reinterpret_cast<LPARAM>(&sheet));
    });
    for (const SheetPage& page : sheet.pages)
        DestroyPropertySheetPage(page.page);
    return result;
}
