#include "gdi_application/display_dc.h"

namespace platform::gdi {

HDC CreateDisplayDc(DisplayTarget target) {
    return AddDc(std::make_shared<DeviceContext>(std::move(target)));
}

bool DeleteDisplayDc(HDC hdc) {
    const auto dc = FindDc(hdc);
    if (!dc || !dc->display)
        return false;
    RemoveDc(hdc);
    return true;
}

}  // namespace platform::gdi
