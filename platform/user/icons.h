// Icons and cursors: a colour bitmap with its AND mask, and the system's own cursors and
// icons.
#pragma once

#include <memory>

#include <windows.h>

namespace platform::user {

struct Icon {
    HBITMAP color = nullptr;  // may be null for a monochrome cursor
    HBITMAP mask = nullptr;   // 1 bpp: 1 where the screen shows through
    bool isIcon = true;
    POINT hotspot{};
    SIZE size{};
    bool shared = false;  // loaded with LR_SHARED or a system image: never destroyed
    UINT systemId = 0;    // IDC_* or IDI_* number of a system image
};

HICON AddIcon(std::shared_ptr<Icon> icon);
std::shared_ptr<Icon> FindIcon(HICON handle);
// The system cursor or icon with an IDC_/IDI_ number; null for an unknown number.
HICON SystemImage(UINT id, bool cursor);

}  // namespace platform::user
