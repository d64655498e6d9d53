// The graphics library installed in the driver directory and loaded from there, as the
// engine loads it, with its hook table.
#pragma once

#include <span>

#include <winddi.h>
#include <windows.h>

class InstalledCvau {
public:
    // Loads the library (a test failure when it does not load) and takes its hook table.
    InstalledCvau();
    ~InstalledCvau();
    InstalledCvau(const InstalledCvau&) = delete;
    InstalledCvau& operator=(const InstalledCvau&) = delete;

    // An export of the library; null when it has none.
    template <typename Function>
    Function Export(const char* name) const {
        return reinterpret_cast<Function>(GetProcAddress(module_, name));
    }

    std::span<const DRVFN> Hooks() const { return {table_.pdrvfn, table_.c}; }

    // The hook at an INDEX_Drv* place; null when the table has none.
    template <typename Function>
    Function Hook(ULONG index) const {
        for (const DRVFN& entry : Hooks()) {
            if (entry.iFunc == index) {
                return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(entry.pfn));
            }
        }
        return nullptr;
    }

private:
    HMODULE module_ = nullptr;
    DRVENABLEDATA table_{};
};
