// Bitmaps, icons and cursors from modules and the system: LoadImageW and its relatives,
// icon records, and drawing icons and disabled states.
#include <cstring>
#include <span>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "resources/dib_resource.h"
#include "user/icons.h"

using namespace platform::user;

namespace {

#pragma pack(push, 1)
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInRes;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconHeader) == 6 && sizeof(GroupIconEntry) == 14);

std::span<const BYTE> ResourceData(HINSTANCE instance, LPCWSTR name, LPCWSTR type) {
    const HRSRC found = FindResourceW(instance, name, type);
    if (!found)
        return {};
    const HGLOBAL loaded = LoadResource(instance, found);
    return {static_cast<const BYTE*>(LockResource(loaded)), SizeofResource(instance, found)};
}

HBITMAP BitmapFromDib(const BITMAPINFO* info, const void* bits, LONG height) {
    BITMAPINFO* header = const_cast<BITMAPINFO*>(info);
    const LONG stored = header->bmiHeader.biHeight;
    header->bmiHeader.biHeight = height;
    void* pixels = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, header, DIB_RGB_COLORS, &pixels, nullptr, 0);
    header->bmiHeader.biHeight = stored;
    if (!bitmap)
        return nullptr;
    DIBSECTION section{};
    GetObjectW(bitmap, sizeof section, &section);
    std::memcpy(pixels, bits, static_cast<size_t>(section.dsBm.bmWidthBytes) * std::abs(height));
    return bitmap;
}

HBITMAP LoadResourceBitmap(HINSTANCE instance, LPCWSTR name) {
    const auto data = ResourceData(instance, name, RT_BITMAP);
    const auto dib = platform::resources::ParseDibResource(data);
    if (!dib)
        return platform::Fail<HBITMAP>(ERROR_RESOURCE_NAME_NOT_FOUND);
    std::vector<BYTE> info(dib->info.begin(), dib->info.end());
    return BitmapFromDib(reinterpret_cast<const BITMAPINFO*>(info.data()), dib->bits.data(),
                         dib->header.height);
}

// A copy of `source` at another size.
HBITMAP Scaled(HBITMAP source, SIZE from, SIZE to, bool monochrome) {
    const HDC screen = GetDC(nullptr);
    const HBITMAP scaled = monochrome ? CreateBitmap(to.cx, to.cy, 1, 1, nullptr)
                                      : CreateCompatibleBitmap(screen, to.cx, to.cy);
    const HDC in = CreateCompatibleDC(screen);
    const HDC out = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    SelectObject(in, source);
    SelectObject(out, scaled);
    SetStretchBltMode(out, COLORONCOLOR);
    StretchBlt(out, 0, 0, to.cx, to.cy, in, 0, 0, from.cx, from.cy, SRCCOPY);
    DeleteDC(in);
    DeleteDC(out);
    return scaled;
}

// One image of an icon resource: a DIB of twice the height, colour rows then AND mask rows.
std::shared_ptr<Icon> IconFromImage(std::span<const BYTE> image, bool isIcon) {
    size_t skip = isIcon ? 0 : 4;  // a cursor image starts with its hot spot
    if (image.size() < skip + sizeof(BITMAPINFOHEADER))
        return nullptr;
    POINT hotspot{};
    if (!isIcon) {
        WORD spot[2];
        std::memcpy(spot, image.data(), sizeof spot);
        hotspot = {spot[0], spot[1]};
    }
    const auto dib = platform::resources::ParseDibResource(image.subspan(skip));
    if (!dib)
        return nullptr;
    const LONG width = dib->header.width;
    const LONG height = dib->header.height / 2;
    std::vector<BYTE> info(dib->info.begin(), dib->info.end());
    auto* header = reinterpret_cast<BITMAPINFO*>(info.data());
    const size_t colorStride = ((static_cast<size_t>(width) * dib->header.bitCount + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    if (dib->bits.size() < colorStride * height + maskStride * height)
        return nullptr;
    auto icon = std::make_shared<Icon>();
    icon->isIcon = isIcon;
    icon->hotspot = hotspot;
    icon->size = {width, height};
    icon->color = BitmapFromDib(header, dib->bits.data(), height);
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } mono{{sizeof(BITMAPINFOHEADER), width, height, 1, 1, BI_RGB, 0, 0, 0, 2, 0},
           {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    icon->mask = BitmapFromDib(reinterpret_cast<BITMAPINFO*>(&mono),
                               dib->bits.data() + colorStride * height, height);
    return icon->color && icon->mask ? icon : nullptr;
}

// The group's image closest in size to the one asked for (the system size by default).
HICON LoadResourceIcon(HINSTANCE instance, LPCWSTR name, bool isIcon, int cx, int cy) {
    const auto group = ResourceData(instance, name, isIcon ? RT_GROUP_ICON : RT_GROUP_CURSOR);
    GroupIconHeader head{};
    if (group.size() < sizeof head)
        return platform::Fail<HICON>(ERROR_RESOURCE_NAME_NOT_FOUND);
    std::memcpy(&head, group.data(), sizeof head);
    if (group.size() < sizeof head + head.count * sizeof(GroupIconEntry) || head.count == 0)
        return platform::Fail<HICON>(ERROR_RESOURCE_DATA_NOT_FOUND);
    const int wanted = cx ? cx : GetSystemMetrics(isIcon ? SM_CXICON : SM_CXCURSOR);
    GroupIconEntry best{};
    int bestDistance = 1 << 30;
    for (WORD i = 0; i < head.count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + sizeof head + i * sizeof entry, sizeof entry);
        const int size = isIcon ? (entry.width ? entry.width : 256) : entry.width;
        const int distance = std::abs(size - wanted) * 64 - entry.bitCount;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry;
        }
    }
    const auto image =
        ResourceData(instance, MAKEINTRESOURCEW(best.id), isIcon ? RT_ICON : RT_CURSOR);
    auto icon = IconFromImage(image, isIcon);
    if (!icon)
        return platform::Fail<HICON>(ERROR_RESOURCE_DATA_NOT_FOUND);
    const SIZE target{cx ? cx : icon->size.cx, cy ? cy : icon->size.cy};
    if (target.cx != icon->size.cx || target.cy != icon->size.cy) {
        const HBITMAP color = Scaled(icon->color, icon->size, target, false);
        const HBITMAP mask = Scaled(icon->mask, icon->size, target, true);
        DeleteObject(icon->color);
        DeleteObject(icon->mask);
        icon->color = color;
        icon->mask = mask;
        icon->size = target;
    }
    return AddIcon(std::move(icon));
}

UINT SystemNumber(LPCWSTR name) {
    return IS_INTRESOURCE(name) ? LOWORD(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

void DrawEmbossed(HDC hdc, HBITMAP mask, SIZE size, int x, int y) {
    const HDC source = CreateCompatibleDC(hdc);
    SelectObject(source, mask);
    const HGDIOBJ previous = SelectObject(hdc, GetSysColorBrush(COLOR_3DHILIGHT));
    // Where the mask is 0 (the image) the brush is drawn: DPSao then through NOTSRC.
    constexpr DWORD kBrushWhereSourceBlack = 0x00B8074A;
    BitBlt(hdc, x + 1, y + 1, size.cx, size.cy, source, 0, 0, kBrushWhereSourceBlack);
    SelectObject(hdc, GetSysColorBrush(COLOR_3DSHADOW));
    BitBlt(hdc, x, y, size.cx, size.cy, source, 0, 0, kBrushWhereSourceBlack);
    SelectObject(hdc, previous);
    DeleteDC(source);
}

}  // namespace

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    if (!name)
        return platform::Fail<HANDLE>(ERROR_INVALID_PARAMETER);
    if (flags & LR_LOADFROMFILE)
        return platform::Fail<HANDLE>(ERROR_NOT_SUPPORTED);
    if (flags & LR_DEFAULTSIZE) {
        cx = cx ? cx : GetSystemMetrics(type == IMAGE_CURSOR ? SM_CXCURSOR : SM_CXICON);
        cy = cy ? cy : GetSystemMetrics(type == IMAGE_CURSOR ? SM_CYCURSOR : SM_CYICON);
    }
    switch (type) {
        case IMAGE_BITMAP:
            return LoadResourceBitmap(instance, name);
        case IMAGE_ICON:
        case IMAGE_CURSOR:
            if (!instance) {
                const HICON system = SystemImage(SystemNumber(name), type == IMAGE_CURSOR);
                return system ? system : platform::Fail<HICON>(ERROR_RESOURCE_NAME_NOT_FOUND);
            }
            return LoadResourceIcon(instance, name, type == IMAGE_ICON, cx, cy);
        default:
            return platform::Fail<HANDLE>(ERROR_INVALID_PARAMETER);
    }
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HICON>(
        LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HCURSOR>(
        LoadImageW(instance, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HICON CreateIconIndirect(PICONINFO info) {
    if (!info || !info->hbmMask)
        return platform::Fail<HICON>(ERROR_INVALID_PARAMETER);
    BITMAP mask{};
    if (!GetObjectW(info->hbmMask, sizeof mask, &mask))
        return platform::Fail<HICON>(ERROR_INVALID_PARAMETER);
    auto icon = std::make_shared<Icon>();
    icon->isIcon = info->fIcon;
    icon->hotspot = {static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    icon->size = {mask.bmWidth, info->hbmColor ? mask.bmHeight : mask.bmHeight / 2};
    const auto copy = [](HBITMAP source, bool mono) {
        BITMAP shape{};
        GetObjectW(source, sizeof shape, &shape);
        return Scaled(source, {shape.bmWidth, shape.bmHeight}, {shape.bmWidth, shape.bmHeight},
                      mono);
    };
    icon->mask = copy(info->hbmMask, true);
    icon->color = info->hbmColor ? copy(info->hbmColor, false) : nullptr;
    return AddIcon(std::move(icon));
}

BOOL GetIconInfo(HICON handle, PICONINFO info) {
    const auto icon = FindIcon(handle);
    if (!icon || !info)
        return platform::Fail(ERROR_INVALID_CURSOR_HANDLE);
    BITMAP shape{};
    GetObjectW(icon->mask, sizeof shape, &shape);
    info->fIcon = icon->isIcon;
    info->xHotspot = static_cast<DWORD>(icon->isIcon ? icon->size.cx / 2 : icon->hotspot.x);
    info->yHotspot = static_cast<DWORD>(icon->isIcon ? icon->size.cy / 2 : icon->hotspot.y);
    info->hbmMask =
        Scaled(icon->mask, {shape.bmWidth, shape.bmHeight}, {shape.bmWidth, shape.bmHeight}, true);
    info->hbmColor = icon->color ? Scaled(icon->color, icon->size, icon->size, false) : nullptr;
    return TRUE;
}

BOOL DestroyIcon(HICON handle) {
    const auto icon = FindIcon(handle);
    if (!icon)
        return platform::Fail(ERROR_INVALID_CURSOR_HANDLE);
    return TRUE;  // icon images stay while the process runs, as shared ones do
}

BOOL DestroyCursor(HCURSOR cursor) {
    return DestroyIcon(cursor);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int cx, int cy, UINT, HBRUSH background,
                UINT flags) {
    const auto icon = FindIcon(handle);
    if (!icon)
        return platform::Fail(ERROR_INVALID_CURSOR_HANDLE);
    if (!cx)
        cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : icon->size.cx;
    if (!cy)
        cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : icon->size.cy;
    if (background) {
        const RECT area{x, y, x + cx, y + cy};
        FillRect(hdc, &area, background);
    }
    const HDC source = CreateCompatibleDC(hdc);
    SetStretchBltMode(hdc, COLORONCOLOR);
    const COLORREF text = SetTextColor(hdc, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(hdc, RGB(255, 255, 255));
    if (flags & DI_MASK) {
        SelectObject(source, icon->mask);
        StretchBlt(hdc, x, y, cx, cy, source, 0, 0, icon->size.cx, icon->size.cy,
                   (flags & DI_IMAGE) ? SRCAND : SRCCOPY);
    }
    if ((flags & DI_IMAGE) && icon->color) {
        SelectObject(source, icon->color);
        StretchBlt(hdc, x, y, cx, cy, source, 0, 0, icon->size.cx, icon->size.cy,
                   (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
    }
    SetTextColor(hdc, text);
    SetBkColor(hdc, back);
    DeleteDC(source);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

BOOL DrawStateW(HDC hdc, HBRUSH, DRAWSTATEPROC output, LPARAM lData, WPARAM wData, int x, int y,
                int cx, int cy, UINT flags) {
    const UINT kind = flags & 0x000F;
    const bool disabled = (flags & DSS_DISABLED) != 0;
    if (kind == DST_TEXT || kind == DST_PREFIXTEXT) {
        const auto* text = reinterpret_cast<LPCWSTR>(lData);
        const int count = wData ? static_cast<int>(wData) : -1;
        UINT format = DT_SINGLELINE | (kind == DST_TEXT ? DT_NOPREFIX : 0) |
                      ((flags & DSS_HIDEPREFIX) ? DT_HIDEPREFIX : 0) |
                      ((flags & DSS_RIGHT) ? DT_RIGHT : 0);
        RECT box{x, y, x + (cx ? cx : 10000), y + (cy ? cy : 10000)};
        const int mode = SetBkMode(hdc, TRANSPARENT);
        if (disabled) {
            const COLORREF previous = SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
            RECT shifted = box;
            OffsetRect(&shifted, 1, 1);
            DrawTextW(hdc, text, count, &shifted, format);
            SetTextColor(hdc, GetSysColor(COLOR_3DSHADOW));
            DrawTextW(hdc, text, count, &box, format);
            SetTextColor(hdc, previous);
        } else {
            DrawTextW(hdc, text, count, &box, format);
        }
        SetBkMode(hdc, mode);
        return TRUE;
    }
    if (kind == DST_ICON) {
        const auto icon = FindIcon(reinterpret_cast<HICON>(lData));
        if (!icon)
            return platform::Fail(ERROR_INVALID_CURSOR_HANDLE);
        if (!disabled)
            return DrawIconEx(hdc, x, y, reinterpret_cast<HICON>(lData), cx, cy, 0, nullptr,
                              DI_NORMAL);
        DrawEmbossed(hdc, icon->mask, icon->size, x, y);
        return TRUE;
    }
    if (kind == DST_BITMAP) {
        const auto bitmap = reinterpret_cast<HBITMAP>(lData);
        BITMAP shape{};
        if (!GetObjectW(bitmap, sizeof shape, &shape))
            return FALSE;
        const HDC source = CreateCompatibleDC(hdc);
        SelectObject(source, bitmap);
        BitBlt(hdc, x, y, cx ? cx : shape.bmWidth, cy ? cy : shape.bmHeight, source, 0, 0, SRCCOPY);
        DeleteDC(source);
        return TRUE;
    }
    return output ? output(hdc, lData, wData, cx, cy) : FALSE;
}
