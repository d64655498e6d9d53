// A printer's graphics library, loaded for a printer DC: its DRVFN table, taken from
// DrvEnableDriver. DrvDisableDriver is called before the library is released.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <winddi.h>

#include "gdi_application/loaded_module.h"

namespace platform::gdi {

// The engine version that DrvEnableDriver receives.
constexpr ULONG kEngineVersion = DDI_DRIVER_VERSION_NT5_01;

class GraphicsDriver {
public:
    // Null (with the last error) when the library does not load, lacks DrvEnableDriver or
    // refuses the engine.
    static std::shared_ptr<GraphicsDriver> Load(const std::u16string& path);
    ~GraphicsDriver();
    GraphicsDriver(const GraphicsDriver&) = delete;
    GraphicsDriver& operator=(const GraphicsDriver&) = delete;

    // The table's entry at an INDEX_Drv* place; null when the driver gave none.
    template <typename Function>
    Function Find(ULONG index) const {
        if (index >= functions_.size())
            return nullptr;
        // Through the generic function type, which converts to any other without a warning.
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(functions_[index]));
    }

    // Calls the table's entry at an INDEX_Drv* place; `absent` when the driver gave none.
    template <typename Function, typename Result, typename... Args>
    Result CallOr(ULONG index, Result absent, Args... arguments) const {
        const auto function = Find<Function>(index);
        return function ? static_cast<Result>(function(arguments...)) : absent;
    }

private:
    explicit GraphicsDriver(const std::u16string& path) : module_(path) {}

    LoadedModule module_;
    std::array<PFN, 128> functions_{};
};

}  // namespace platform::gdi
