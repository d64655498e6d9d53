// Looking inside the platform layer, for tests of the package's modules that check what a
// module did to the layer's objects: pixels of a surface, the hooks of a surface, the mode of
// a palette, an engine device for calling a graphics library's PDEV hooks directly, and the
// languages of a module's resources. Only these fixtures reach the layer's internals.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <winddi.h>
#include <windows.h>

namespace testing_support {

// A pixel value of a surface in any format the engine draws on (see the engine's pixel access:
// 24 bpp pixels are their three bytes, least significant first).
ULONG ReadPixel(const SURFOBJ& surface, LONG x, LONG y);
void WritePixel(SURFOBJ& surface, LONG x, LONG y, ULONG value);

// The HOOK_* flags that EngAssociateSurface gave the surface; 0 for an unknown handle.
FLONG SurfaceHooks(HSURF surface);
// The PAL_* mode of a palette from EngCreatePalette; 0 for an unknown handle.
ULONG PaletteMode(HPALETTE palette);

// An engine device, as the application side makes one for a printer DC: its handle goes to
// DrvEnablePDEV and DrvCompletePDEV; Attach gives it the PDEV in between.
class EngineDevice {
public:
    EngineDevice();
    ~EngineDevice();
    EngineDevice(const EngineDevice&) = delete;
    EngineDevice& operator=(const EngineDevice&) = delete;

    HDEV Handle() const { return handle_; }
    void Attach(DHPDEV pdev);

private:
    HDEV handle_;
};

// The language of every resource of a module.
std::vector<WORD> ResourceLanguages(HMODULE module);

// What a dialog template of a module holds, as the layer reads it.
struct DialogControlProbe {
    DWORD id;
    DWORD style;
    DWORD exStyle;
    std::u16string text;
};
struct DialogTemplateProbe {
    DWORD style;
    DWORD exStyle;
    SHORT width, height;
    std::u16string caption;
    std::u16string typeface;
    WORD pointSize;
    std::vector<DialogControlProbe> controls;
};
// Nothing when the module has no such template or it is damaged.
std::optional<DialogTemplateProbe> ProbeDialogTemplate(HMODULE module, WORD id);

}  // namespace testing_support
