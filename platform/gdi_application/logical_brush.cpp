#include "gdi_application/logical_brush.h"

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_engine/rect_math.h"

namespace platform::gdi {
namespace {

std::shared_ptr<const Bitmap> CopyOf(const Bitmap& original) {
    SURFOBJ& source = original.surface->object;
    std::shared_ptr<Surface> copy =
        NewBitmap(source.sizlBitmap, source.iBitmapFormat, source.fjBitmap & BMF_TOPDOWN);
    if (!copy)
        return nullptr;
    RECTL area = SurfaceRect(source);
    POINTL origin{0, 0};
    EngCopyBits(&copy->object, &source, nullptr, nullptr, &area, &origin);
    return std::make_shared<const Bitmap>(
        Bitmap{std::move(copy), original.palette, original.monochrome, {}, nullptr});
}

}  // namespace

std::optional<LogicalBrush> MakeLogicalBrush(const LOGBRUSH& log) {
    switch (log.lbStyle) {
        case BS_SOLID:
            return LogicalBrush{{BS_SOLID, log.lbColor & 0xFFFFFF, 0}, {}};
        case BS_NULL:
            return LogicalBrush{{BS_NULL, 0, 0}, {}};
        case BS_HATCHED:
            if (log.lbHatch > HS_DIAGCROSS)
                return Fail<std::optional<LogicalBrush>>(ERROR_INVALID_PARAMETER);
            return LogicalBrush{{BS_HATCHED, log.lbColor & 0xFFFFFF, log.lbHatch}, {}};
        case BS_PATTERN: {
            const auto bitmap = FindGdiObjectOf<Bitmap>(reinterpret_cast<HGDIOBJ>(log.lbHatch));
            if (!bitmap)
                return Fail<std::optional<LogicalBrush>>(ERROR_INVALID_HANDLE);
            auto pattern = CopyOf(*bitmap);
            if (!pattern)
                return Fail<std::optional<LogicalBrush>>(ERROR_NOT_ENOUGH_MEMORY);
            return LogicalBrush{{BS_PATTERN, 0, log.lbHatch}, std::move(pattern)};
        }
        default:
            return Fail<std::optional<LogicalBrush>>(ERROR_NOT_SUPPORTED);
    }
}

}  // namespace platform::gdi
