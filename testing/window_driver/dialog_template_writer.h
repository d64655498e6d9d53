// Writes extended dialog templates in memory, as a resource compiler lays them out, for tests
// that build dialogs without a resource module.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

namespace testing_support {

struct ControlSpec {
    ControlSpec(std::u16string className, std::u16string text, int controlId, DWORD controlStyle,
                RECT place, DWORD extendedStyle = 0)
        : windowClass(std::move(className)),
          title(std::move(text)),
          id(controlId),
          style(controlStyle),
          units(place),
          exStyle(extendedStyle) {}
    std::u16string windowClass;  // a class name, or "#128" .. "#133" for the predefined ordinals
    std::u16string title;
    int id;
    DWORD style;
    RECT units;  // left, top, right, bottom in dialog units
    DWORD exStyle;
};

struct DialogSpec {
    explicit DialogSpec(std::u16string caption, DWORD dialogStyle = DS_SETFONT | DS_MODALFRAME |
                                                                    WS_POPUP | WS_CAPTION |
                                                                    WS_SYSMENU)
        : title(std::move(caption)), style(dialogStyle) {}
    std::u16string title;
    DWORD style;
    RECT units{0, 0, 200, 100};
    std::u16string face = u"MS Shell Dlg";
    WORD pointSize = 8;
    std::vector<ControlSpec> controls;
    DWORD exStyle = 0;
};

// The template's bytes, DWORD-aligned as DialogBoxIndirectParamW takes them.
std::vector<DWORD> WriteDialogTemplate(const DialogSpec& dialog);

inline LPCDLGTEMPLATEW AsTemplate(const std::vector<DWORD>& bytes) {
    return reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data());
}

}  // namespace testing_support
