// Image lists: images of one size kept in order, each with a mask when the list has ILC_MASK,
// drawn transparently where the mask is set. Images are kept at 32 bits whatever colour depth
// the list asks for, so a 16-bit list loses nothing of what it is given.
#include <commctrl.h>

#include <mutex>
#include <set>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

namespace platform::user {
namespace {

struct Image {
    std::vector<DWORD> pixels;  // 0x00RRGGBB, top-down rows
    std::vector<bool> transparent;
};

struct ImageList {
    int cx;
    int cy;
    UINT flags;
    std::vector<Image> images;
};

std::mutex& ListsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<ImageList*>& Lists() {
    static auto* lists = new std::set<ImageList*>;
    return *lists;
}

ImageList* ListOf(HIMAGELIST himl) {
    auto* list = reinterpret_cast<ImageList*>(himl);
    std::lock_guard lock(ListsMutex());
    return Lists().count(list) ? list : nullptr;
}

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A bitmap's pixels at 32 bits, top-down; empty when it is not one.
std::vector<DWORD> PixelsOf(HBITMAP bitmap, SIZE& size) {
    BITMAP header{};
    if (!bitmap || GetObjectW(bitmap, sizeof header, &header) != sizeof header ||
        header.bmWidth <= 0 || header.bmHeight <= 0)
        return {};
    size = {header.bmWidth, header.bmHeight};
    std::vector<DWORD> pixels(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    BITMAPINFO info = TopDown32(size.cx, size.cy);
    const HDC screen = GetDC(nullptr);
    const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(size.cy), pixels.data(), &info,
                                DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (lines != size.cy)
        return {};
    for (DWORD& pixel : pixels)
        pixel &= 0x00FFFFFF;
    return pixels;
}

// Cuts a strip of images `list.cx` wide into the list; `isTransparent` decides each pixel.
template <typename IsTransparent>
int AddStrip(ImageList& list, const std::vector<DWORD>& pixels, SIZE size,
             IsTransparent isTransparent) {
    if (pixels.empty() || size.cx < list.cx || size.cy < list.cy)
        return -1;
    const int first = static_cast<int>(list.images.size());
    for (int left = 0; left + list.cx <= size.cx; left += list.cx) {
        Image image;
        for (int y = 0; y < list.cy; ++y) {
            for (int x = 0; x < list.cx; ++x) {
                const size_t at = static_cast<size_t>(y) * static_cast<size_t>(size.cx) +
                                  static_cast<size_t>(left + x);
                image.pixels.push_back(pixels[at]);
                image.transparent.push_back((list.flags & ILC_MASK) &&
                                            isTransparent(at, pixels[at]));
            }
        }
        list.images.push_back(std::move(image));
    }
    return first;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0)
        return platform::Fail<HIMAGELIST>(ERROR_INVALID_PARAMETER);
    auto* list = new ImageList{cx, cy, flags, {}};
    std::lock_guard lock(ListsMutex());
    Lists().insert(list);
    return reinterpret_cast<HIMAGELIST>(list);
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
    ImageList* list = ListOf(himl);
    if (!list)
        return FALSE;
    {
        std::lock_guard lock(ListsMutex());
        Lists().erase(list);
    }
    delete list;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
    const ImageList* list = ListOf(himl);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    const ImageList* list = ListOf(himl);
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask) {
    ImageList* list = ListOf(himl);
    if (!list)
        return -1;
    SIZE size{};
    const std::vector<DWORD> pixels = PixelsOf(image, size);
    SIZE maskSize{};
    const std::vector<DWORD> maskPixels = mask ? PixelsOf(mask, maskSize) : std::vector<DWORD>{};
    const bool maskFits = maskSize.cx == size.cx && maskSize.cy == size.cy;
    return AddStrip(*list, pixels, size, [&](size_t at, DWORD) {
        return maskFits && !maskPixels.empty() && maskPixels[at] != 0;
    });
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor) {
    ImageList* list = ListOf(himl);
    if (!list)
        return -1;
    SIZE size{};
    const std::vector<DWORD> pixels = PixelsOf(image, size);
    const DWORD key =
        (GetRValue(maskColor) << 16) | (GetGValue(maskColor) << 8) | GetBValue(maskColor);
    return AddStrip(*list, pixels, size, [&](size_t, DWORD pixel) { return pixel == key; });
}

BOOL ImageList_Remove(HIMAGELIST himl, int index) {
    ImageList* list = ListOf(himl);
    if (!list || index < -1 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    if (index == -1)
        list->images.clear();
    else
        list->images.erase(list->images.begin() + index);
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC hdc, int x, int y, UINT style) {
    const ImageList* list = ListOf(himl);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    const Image& image = list->images[static_cast<size_t>(index)];
    BITMAPINFO info = TopDown32(list->cx, list->cy);
    void* bits = nullptr;
    const HBITMAP buffer = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC memory = CreateCompatibleDC(hdc);
    const HGDIOBJ previous = SelectObject(memory, buffer);
    BitBlt(memory, 0, 0, list->cx, list->cy, hdc, x, y, SRCCOPY);
    auto* target = static_cast<DWORD*>(bits);
    const bool maskOnly = style & ILD_MASK;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if (maskOnly)
            target[i] = image.transparent[i] ? 0x00FFFFFF : 0;
        else if (!image.transparent[i])
            target[i] = image.pixels[i];
    }
    BitBlt(hdc, x, y, list->cx, list->cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(buffer);
    return TRUE;
}
