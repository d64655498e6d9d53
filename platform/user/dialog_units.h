// Dialog units: the base units of a dialog's font at the screen's resolution, and the font
// itself.
#pragma once

#include <optional>

#include <windows.h>

#include "resources/dialog_template.h"

namespace platform::user {

struct DialogFont {
    HFONT font = nullptr;  // null: the system font
    SIZE baseUnits{};
};

// The template's font, made for the screen, with its base units: fixed values for the faces
// dialogs use ("MS Shell Dlg" and "MS Sans Serif" 8 pt, "Verdana" 10 pt at 96, 120 and 144
// dpi), else the font's own average width and height.
DialogFont MakeDialogFont(const std::optional<resources::DialogFont>& font);
// Dialog units to pixels.
RECT DialogUnitsToPixels(const RECT& units, SIZE baseUnits);

}  // namespace platform::user
