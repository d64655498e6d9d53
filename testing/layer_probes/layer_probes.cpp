#include "layer_probes.h"

#include "gdi_engine/device_handles.h"
#include "gdi_engine/palette.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/surface.h"
#include "resources/dialog_template.h"
#include "resources/module_resources.h"

namespace testing_support {

ULONG ReadPixel(const SURFOBJ& surface, LONG x, LONG y) {
    return platform::gdi::ReadPixel(surface, x, y);
}

void WritePixel(SURFOBJ& surface, LONG x, LONG y, ULONG value) {
    platform::gdi::WritePixels(surface, x, y, 1, &value);
}

FLONG SurfaceHooks(HSURF surface) {
    const auto found = platform::gdi::FindSurface(surface);
    return found ? found->hooks : 0;
}

ULONG PaletteMode(HPALETTE palette) {
    const auto found = platform::gdi::FindPalette(palette);
    return found ? found->Mode() : 0;
}

EngineDevice::EngineDevice() : handle_(platform::gdi::RegisterDevice(nullptr)) {}

EngineDevice::~EngineDevice() {
    platform::gdi::UnregisterDevice(handle_);
}

void EngineDevice::Attach(DHPDEV pdev) {
    platform::gdi::AttachDevicePdev(handle_, pdev);
}

std::vector<WORD> ResourceLanguages(HMODULE module) {
    std::vector<WORD> languages;
    if (const auto resources = platform::resources::ModuleResources(module)) {
        for (const auto& entry : resources->Entries())
            languages.push_back(entry.language);
    }
    return languages;
}

std::optional<DialogTemplateProbe> ProbeDialogTemplate(HMODULE module, WORD id) {
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
    if (!resource)
        return std::nullopt;
    const auto* data = static_cast<const BYTE*>(LoadResource(module, resource));
    const auto parsed = platform::resources::ParseDialogTemplate(
        std::span<const BYTE>(data, SizeofResource(module, resource)));
    if (!parsed)
        return std::nullopt;
    DialogTemplateProbe probe{parsed->head.style,
                              parsed->head.exStyle,
                              parsed->head.cx,
                              parsed->head.cy,
                              parsed->title,
                              u"",
                              0,
                              {}};
    if (parsed->font) {
        probe.typeface = parsed->font->typeface;
        probe.pointSize = parsed->font->pointSize;
    }
    for (const auto& item : parsed->items)
        probe.controls.push_back(
            {item.head.id, item.head.style, item.head.exStyle, item.title.name});
    return probe;
}

}  // namespace testing_support
