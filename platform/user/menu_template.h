// Menus from menu templates, the binary form of MENU resources.
#pragma once

#include <cstddef>

#include <windows.h>

namespace platform::user {

// The menu, with its submenus, that `size` bytes of a template describe; null with
// ERROR_INVALID_DATA for a template of another kind (MENUEX) or one that ends early.
HMENU ReadMenuTemplate(const BYTE* data, size_t size);

}  // namespace platform::user
