// The menu-template reader with a hostile template.
#include <cstdint>

#include <windows.h>

#include "user/menu_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const HMENU menu = platform::user::ReadMenuTemplate(data, size))
        DestroyMenu(menu);
    return 0;
}
