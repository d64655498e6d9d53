// A module loaded with LoadLibraryW for as long as the object lives.
#pragma once

#include <string>

#include <windows.h>

namespace platform::gdi {

class LoadedModule {
public:
    // Check Handle(): null (with the last error) when the module does not load.
    explicit LoadedModule(const std::u16string& path) : handle_(LoadLibraryW(path.c_str())) {}
    ~LoadedModule() {
        if (handle_)
            FreeLibrary(handle_);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    HMODULE Handle() const { return handle_; }
    // The export of that name as a function pointer; null when the module lacks it.
    template <typename Function>
    Function Export(const char* name) const {
        return reinterpret_cast<Function>(GetProcAddress(handle_, name));
    }

private:
    HMODULE handle_;
};

}  // namespace platform::gdi
