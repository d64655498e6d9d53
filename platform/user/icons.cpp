#include "user/icons.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <platform_extensions.h>

#include "base/handle_table.h"

namespace platform::user {
namespace {

HandleTable<Icon>& Icons() {
    static HandleTable<Icon> icons;
    return icons;
}

constexpr int kSystemSize = 32;

// A system icon: a disc in the colour of its kind with a white mark.
std::shared_ptr<Icon> DrawSystemIcon(UINT id) {
    COLORREF disc = RGB(0, 90, 200);
    const char16_t* mark = u"i";
    if (id == 32513) {  // IDI_HAND
        disc = RGB(210, 40, 40);
        mark = u"x";
    } else if (id == 32514) {  // IDI_QUESTION
        mark = u"?";
    } else if (id == 32515) {  // IDI_EXCLAMATION
        disc = RGB(230, 170, 0);
        mark = u"!";
    } else if (id == 32512) {  // IDI_APPLICATION
        disc = RGB(120, 120, 120);
        mark = u"";
    }
    const HDC screen = GetDC(nullptr);
    auto icon = std::make_shared<Icon>();
    icon->size = {kSystemSize, kSystemSize};
    icon->color = CreateCompatibleBitmap(screen, kSystemSize, kSystemSize);
    icon->mask = CreateBitmap(kSystemSize, kSystemSize, 1, 1, nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    SelectObject(dc, icon->mask);
    PatBlt(dc, 0, 0, kSystemSize, kSystemSize, WHITENESS);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 1, 1, kSystemSize, kSystemSize);
    SelectObject(dc, icon->color);
    PatBlt(dc, 0, 0, kSystemSize, kSystemSize, BLACKNESS);
    const HBRUSH brush = CreateSolidBrush(disc);
    SelectObject(dc, brush);
    Ellipse(dc, 1, 1, kSystemSize, kSystemSize);
    LOGFONTW face{};
    face.lfHeight = -22;
    face.lfWeight = FW_BOLD;
    std::copy_n(u"DejaVu Sans", 12, face.lfFaceName);
    const HFONT font = CreateFontIndirectW(&face);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT box{0, 0, kSystemSize, kSystemSize};
    DrawTextW(dc, mark, -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(font);
    DeleteObject(brush);
    DeleteDC(dc);
    return icon;
}

// A system cursor: its shape is the desktop's; here it has a mask and a hot spot.
std::shared_ptr<Icon> MakeSystemCursor() {
    auto cursor = std::make_shared<Icon>();
    cursor->isIcon = false;
    cursor->size = {kSystemSize, kSystemSize};
    cursor->mask = CreateBitmap(kSystemSize, kSystemSize * 2, 1, 1, nullptr);
    return cursor;
}

}  // namespace

HICON AddIcon(std::shared_ptr<Icon> icon) {
    return static_cast<HICON>(Icons().Add(std::move(icon)));
}

std::shared_ptr<Icon> FindIcon(HICON handle) {
    return Icons().Find(handle);
}

HICON SystemImage(UINT id, bool cursor) {
    const bool known = cursor ? (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651)
                              : id >= 32512 && id <= 32518;
    if (!known)
        return nullptr;
    static std::mutex mutex;
    static std::map<std::pair<UINT, bool>, HICON> made;
    std::lock_guard lock(mutex);
    HICON& handle = made[{id, cursor}];
    if (!handle) {
        auto image = cursor ? MakeSystemCursor() : DrawSystemIcon(id);
        image->shared = true;
        image->systemId = id;
        handle = AddIcon(std::move(image));
    }
    return handle;
}

}  // namespace platform::user
