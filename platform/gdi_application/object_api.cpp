// Selecting, deleting and describing drawing objects: SelectObject, DeleteObject, GetObjectW
// and GetObjectType.
#include <algorithm>
#include <cstring>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/clip_selection.h"
#include "gdi_application/device_context.h"
#include "gdi_engine/pixel_access.h"

using namespace platform::gdi;

namespace {

template <typename Object>
HGDIOBJ Swap(Selection<Object>& selection, HGDIOBJ handle, std::shared_ptr<Object> object) {
    const HGDIOBJ previous = selection.handle;
    selection = {handle, std::move(object)};
    return previous;
}

HGDIOBJ SelectBitmap(DeviceContext& dc, HGDIOBJ handle, std::shared_ptr<Bitmap> bitmap) {
    if (!dc.IsMemory() || (bitmap->selectedInto && bitmap->selectedInto != dc.handle))
        return platform::Fail(ERROR_INVALID_PARAMETER, nullptr);
    Selection<Bitmap>& selected = dc.attributes.bitmap;
    if (!IsStockObject(selected.handle))
        selected.object->selectedInto = nullptr;
    if (!IsStockObject(handle))
        bitmap->selectedInto = dc.handle;
    return Swap(selected, handle, std::move(bitmap));
}

std::vector<BYTE> PenDescription(const Pen& pen) {
    if (!pen.extended) {
        const LOGPEN log{pen.style, {static_cast<LONG>(pen.width), 0}, pen.brush.log.lbColor};
        const auto* bytes = reinterpret_cast<const BYTE*>(&log);
        return {bytes, bytes + sizeof(log)};
    }
    std::vector<BYTE> bytes(offsetof(EXTLOGPEN, elpStyleEntry) +
                            pen.userStyle.size() * sizeof(DWORD));
    EXTLOGPEN head{pen.style,
                   pen.width,
                   pen.brush.log.lbStyle,
                   pen.brush.log.lbColor,
                   pen.brush.log.lbHatch,
                   static_cast<DWORD>(pen.userStyle.size()),
                   {}};
    std::memcpy(bytes.data(), &head, offsetof(EXTLOGPEN, elpStyleEntry));
    std::memcpy(bytes.data() + offsetof(EXTLOGPEN, elpStyleEntry), pen.userStyle.data(),
                pen.userStyle.size() * sizeof(DWORD));
    return bytes;
}

BITMAP BitmapDescription(const Bitmap& bitmap) {
    const SURFOBJ& surface = bitmap.surface->object;
    const auto bitsPerPixel = static_cast<LONG>(BitsPerPixel(surface.iBitmapFormat));
    const LONG rowBits = surface.sizlBitmap.cx * bitsPerPixel;
    const LONG widthBytes = bitmap.dibHeader ? (rowBits + 31) / 32 * 4 : (rowBits + 15) / 16 * 2;
    return {0,
            surface.sizlBitmap.cx,
            surface.sizlBitmap.cy,
            widthBytes,
            1,
            static_cast<WORD>(bitsPerPixel),
            bitmap.dibHeader ? surface.pvBits : nullptr};
}

template <typename Record>
std::vector<BYTE> BytesOf(const Record& record) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    return {bytes, bytes + sizeof(record)};
}

std::vector<BYTE> BitmapBytes(const Bitmap& bitmap, int size) {
    if (!bitmap.dibHeader || size < static_cast<int>(sizeof(DIBSECTION)))
        return BytesOf(BitmapDescription(bitmap));
    DIBSECTION section{};
    section.dsBm = BitmapDescription(bitmap);
    section.dsBmih = *bitmap.dibHeader;
    const Palette& palette = bitmap.palette;
    if (palette.Mode() == PAL_BITFIELDS) {
        section.dsBitfields[0] = palette.RedMask();
        section.dsBitfields[1] = palette.GreenMask();
        section.dsBitfields[2] = palette.BlueMask();
    }
    return BytesOf(section);
}

struct Describe {
    int size;
    std::vector<BYTE> operator()(const std::shared_ptr<const Pen>& pen) const {
        return PenDescription(*pen);
    }
    std::vector<BYTE> operator()(const std::shared_ptr<const LogicalBrush>& brush) const {
        return BytesOf(brush->log);
    }
    std::vector<BYTE> operator()(const std::shared_ptr<const LOGFONTW>& font) const {
        return BytesOf(*font);
    }
    std::vector<BYTE> operator()(const std::shared_ptr<Bitmap>& bitmap) const {
        return BitmapBytes(*bitmap, size);
    }
    std::vector<BYTE> operator()(const std::shared_ptr<Region>&) const { return {}; }
};

struct Select {
    DeviceContext& dc;
    HGDIOBJ handle;
    HGDIOBJ operator()(const std::shared_ptr<const Pen>& pen) const {
        return Swap(dc.attributes.pen, handle, pen);
    }
    HGDIOBJ operator()(const std::shared_ptr<const LogicalBrush>& brush) const {
        return Swap(dc.attributes.brush, handle, brush);
    }
    HGDIOBJ operator()(const std::shared_ptr<const LOGFONTW>& font) const {
        return Swap(dc.attributes.font, handle, font);
    }
    HGDIOBJ operator()(const std::shared_ptr<Bitmap>& bitmap) const {
        return SelectBitmap(dc, handle, bitmap);
    }
    // Selecting a region selects a copy of it as the clip region and answers its complexity.
    HGDIOBJ operator()(const std::shared_ptr<Region>& region) const {
        const Region onSurface = dc.OnSurface(*region);
        return reinterpret_cast<HGDIOBJ>(
            static_cast<INT_PTR>(SelectClipRegion(dc, &onSurface, RGN_COPY)));
    }
};

struct TypeOf {
    DWORD operator()(const std::shared_ptr<const Pen>& pen) const {
        return pen->extended ? OBJ_EXTPEN : OBJ_PEN;
    }
    DWORD operator()(const std::shared_ptr<const LogicalBrush>&) const { return OBJ_BRUSH; }
    DWORD operator()(const std::shared_ptr<const LOGFONTW>&) const { return OBJ_FONT; }
    DWORD operator()(const std::shared_ptr<Bitmap>&) const { return OBJ_BITMAP; }
    DWORD operator()(const std::shared_ptr<Region>&) const { return OBJ_REGION; }
};

}  // namespace

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return nullptr;
    const auto found = FindGdiObject(object);
    if (!found)
        return platform::Fail(ERROR_INVALID_HANDLE, nullptr);
    return std::visit(Select{*dc, object}, *found);
}
EXPORT_GUARD(nullptr)

BOOL DeleteObject(HGDIOBJ object) try {
    const auto bitmap = FindGdiObjectOf<Bitmap>(object);
    if (bitmap && bitmap->selectedInto)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    if (IsStockObject(object))
        return TRUE;
    if (!RemoveGdiObject(object))
        return platform::Fail(ERROR_INVALID_HANDLE);
    if (bitmap)
        EngDeleteSurface(static_cast<HSURF>(object));
    return TRUE;
}
EXPORT_GUARD(FALSE)

// A pen's description is never cut short: a buffer too small for it answers 0.
int GetObjectW(HANDLE object, int size, LPVOID buffer) try {
    const auto found = FindGdiObject(object);
    if (!found)
        return platform::Fail(ERROR_INVALID_HANDLE, 0);
    const std::vector<BYTE> bytes = std::visit(Describe{size}, *found);
    if (!buffer)
        return static_cast<int>(bytes.size());
    const bool pen = std::holds_alternative<std::shared_ptr<const Pen>>(*found);
    if (pen && static_cast<size_t>(std::max(size, 0)) < bytes.size())
        return platform::Fail(ERROR_INSUFFICIENT_BUFFER, 0);
    const size_t copied = std::min(bytes.size(), static_cast<size_t>(std::max(size, 0)));
    std::memcpy(buffer, bytes.data(), copied);
    return static_cast<int>(copied);
}
EXPORT_GUARD(0)

DWORD GetObjectType(HGDIOBJ object) try {
    if (const auto found = FindGdiObject(object))
        return std::visit(TypeOf{}, *found);
    if (const auto dc = FindDc(static_cast<HDC>(object)))
        return dc->IsMemory() ? OBJ_MEMDC : OBJ_DC;
    return 0;
}
EXPORT_GUARD(0)
