#include "dialog_script.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "resource_script.h"

namespace language_rc {
namespace {

// Window, dialog and control styles (the system's values).
constexpr uint32_t kChild = 0x40000000;
constexpr uint32_t kPopup = 0x80000000;
constexpr uint32_t kVisible = 0x10000000;
constexpr uint32_t kDisabled = 0x08000000;
constexpr uint32_t kCaption = 0x00C00000;
constexpr uint32_t kSystemMenu = 0x00080000;
constexpr uint32_t kBorder = 0x00800000;
constexpr uint32_t kVerticalScroll = 0x00200000;
constexpr uint32_t kGroupStart = 0x00020000;
constexpr uint32_t kTabStop = 0x00010000;
constexpr uint32_t kDialog3dLook = 0x4;
constexpr uint32_t kDialogSetFont = 0x40;
constexpr uint32_t kDialogModalFrame = 0x80;
constexpr uint32_t kDialogControl = 0x400;
constexpr uint32_t kStaticRight = 0x2;
constexpr uint32_t kEditMultiLine = 0x4;
constexpr uint32_t kEditAutoVerticalScroll = 0x40;
constexpr uint32_t kEditReadOnly = 0x800;
constexpr uint32_t kExLayoutRightToLeft = 0x00400000;
constexpr uint32_t kExRightToLeftReading = 0x00002000;

struct ControlClass {
    const char* name;
    uint32_t style;
};

ControlClass ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::kLabel:
        case ControlKind::kText:
        case ControlKind::kPlaceholder:
            return {"Static", 0x0};
        case ControlKind::kGroup:
            return {"Button", 0x7};
        case ControlKind::kCheck:
            return {"Button", 0x3 | kTabStop};
        case ControlKind::kRadio:
            return {"Button", 0x9};
        case ControlKind::kButton:
            return {"Button", kTabStop};
        case ControlKind::kOwnerDrawn:
            return {"Button", 0xB};
        case ControlKind::kCombo:
            return {"ComboBox", 0x3 | kVerticalScroll | kTabStop};
        case ControlKind::kEdit:
            return {"Edit", 0x80 | kBorder | kTabStop};
        case ControlKind::kUpDown:
            return {"msctls_updown32", 0xA6};
        case ControlKind::kTrackBar:
            return {"msctls_trackbar32", 0x1 | kTabStop};
        case ControlKind::kProgress:
            return {"msctls_progress32", kBorder};
        case ControlKind::kTree:
            return {"SysTreeView32", 0x27 | kBorder | kTabStop};
        case ControlKind::kTab:
            return {"SysTabControl32", kTabStop};
        case ControlKind::kPicture:
            return {"Static", 0x12};
    }
    return {"Static", 0};
}

bool IsStatic(ControlKind kind) {
    return kind == ControlKind::kLabel || kind == ControlKind::kText ||
           kind == ControlKind::kPlaceholder;
}

bool IsTabbed(const DialogTemplate& dialog) {
    return dialog.kind == TemplateKind::kTabbedPage || dialog.kind == TemplateKind::kTabbedDialog ||
           dialog.kind == TemplateKind::kTabbedChild;
}

Control FrameControl(ControlKind kind, int id, int x, int y, int width, int height) {
    Control control{};
    control.kind = kind;
    control.id = id;
    control.x = x;
    control.y = y;
    control.width = width;
    control.height = height;
    return control;
}

// The controls a template's kind adds around its page block.
std::vector<Control> FrameControls(const DialogTemplate& dialog) {
    std::vector<Control> frame;
    const Control help =
        FrameControl(ControlKind::kButton, 3, dialog.width - 57, dialog.height - 21, 50, 14);
    if (dialog.kind == TemplateKind::kPage) {
        frame.push_back(
            FrameControl(ControlKind::kLabel, 20015, 7, dialog.height - 21, dialog.width - 71, 16));
        frame.push_back(help);
    } else if (dialog.kind == TemplateKind::kTabbedPage) {
        for (int i = 0; i < dialog.navigationButtons; ++i)
            frame.push_back(
                FrameControl(ControlKind::kOwnerDrawn, 22001 + i, 7, 7 + i * 24, 58, 20));
        frame.push_back(help);
    }
    return frame;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// A run of radio buttons is one group that Tab enters (at its checked button) and the arrow
// keys move in: its first button starts a group and is a tab stop, the control after the run
// starts the next group.
uint32_t GroupStyle(const Control& control, const Control* previous) {
    const bool radio = control.kind == ControlKind::kRadio;
    const bool afterRadio = previous != nullptr && previous->kind == ControlKind::kRadio;
    if (radio && !afterRadio)
        return kGroupStart | kTabStop;
    return !radio && afterRadio ? kGroupStart : 0;
}

std::string ControlLine(const Control& control, const Control* previous,
                        const std::map<int, std::string>& strings, bool mirrored) {
    const ControlClass cls = ClassOf(control.kind);
    uint32_t style =
        kChild | cls.style | (control.hidden ? 0 : kVisible) | GroupStyle(control, previous);
    if (control.id == 1 && control.kind == ControlKind::kButton)
        style |= 0x1;  // the default button
    if (control.disabled)
        style |= kDisabled;
    if (control.multiLine)
        style |= kEditMultiLine | kEditAutoVerticalScroll | kVerticalScroll;
    if (control.readOnly)
        style |= kEditReadOnly;
    if (mirrored && IsStatic(control.kind))
        style |= kStaticRight;
    std::string text;
    if (control.kind == ControlKind::kPlaceholder)
        text = '#' + std::to_string(control.id);
    else if (const auto found = strings.find(control.id); found != strings.end())
        text = found->second;
    std::string line = "    CONTROL " + ScriptLiteral(text) + ", " + std::to_string(control.id) +
                       ", \"" + cls.name + "\", " + Hex(style) + ", " + std::to_string(control.x) +
                       ", " + std::to_string(control.y) + ", " + std::to_string(control.width) +
                       ", " + std::to_string(control.height);
    if (mirrored)
        line += ", " + Hex(kExRightToLeftReading);
    return line + "\n";
}

uint32_t DialogStyle(const DialogTemplate& dialog) {
    const uint32_t base = kDialogSetFont | kDialog3dLook;
    switch (dialog.kind) {
        case TemplateKind::kPage:
            return base | kChild | kCaption;
        case TemplateKind::kTabbedPage:
            return base | kChild;
        case TemplateKind::kChild:
        case TemplateKind::kTabbedChild:
            return base | kChild | kDialogControl;
        case TemplateKind::kDialog:
        case TemplateKind::kTabbedDialog:
            return base | kPopup | kCaption | kSystemMenu | kDialogModalFrame;
    }
    return base;
}

std::string Template(const DialogTemplate& dialog, const std::vector<Control>& page,
                     const std::string& language, const std::map<int, std::string>& strings,
                     const std::map<int, std::string>& captions, bool mirrored) {
    std::string script = std::to_string(dialog.id) + " DIALOGEX 0, 0, " +
                         std::to_string(dialog.width) + ", " + std::to_string(dialog.height) +
                         "\nSTYLE " + Hex(DialogStyle(dialog)) + "\n";
    if (mirrored)
        script += "EXSTYLE " + Hex(kExLayoutRightToLeft) + "\n";
    if (const auto caption = captions.find(dialog.id); caption != captions.end())
        script += "CAPTION " + ScriptLiteral(caption->second) + "\n";
    script += IsTabbed(dialog) ? "FONT 10, \"Verdana\", 400, 0, 1\n"
                               : "FONT 8, \"MS Shell Dlg\", 400, 0, 1\n";
    script += "BEGIN\n";
    std::vector<Control> controls = FrameControls(dialog);
    const int offset = PageBlockOffset(dialog.kind);
    for (Control control : page) {
        if (!control.onlyLanguage.empty() && control.onlyLanguage != language)
            continue;
        control.x += offset;
        controls.push_back(control);
    }
    for (size_t i = 0; i < controls.size(); ++i)
        script += ControlLine(controls[i], i > 0 ? &controls[i - 1] : nullptr, strings, mirrored);
    return script + "END\n\n";
}

}  // namespace

std::string DialogTemplates(const DialogSource& source, const std::string& language,
                            const std::map<int, std::string>& strings,
                            const std::map<int, std::string>& captions, bool mirrored) {
    std::string script;
    for (const DialogTemplate& dialog : source.templates)
        script +=
            Template(dialog, source.pages.at(dialog.page), language, strings, captions, mirrored);
    return script;
}

}  // namespace language_rc
