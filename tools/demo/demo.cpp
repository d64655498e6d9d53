// The demo: installs a printer for a driver name, asks the driver for its default settings,
// shows them and writes the DEVMODE's bytes to a file.
#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <windows.h>
#include <winspool.h>

#include "base/unicode.h"
#include "driver_devmode.h"
#include "printer_install.h"
#include "settings_report.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kPrinterName[] = u"Demo Card Printer";
constexpr DWORD kDriverDefault = 4;  // DrvConvertDevMode mode

using ConvertDevMode = BOOL (*)(LPWSTR, PDEVMODEW, PDEVMODEW, PLONG, DWORD);

struct Options {
    std::string driverName = "Corvanta Baltrem (V2)";
    fs::path outDir = "out";
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (arg.starts_with("-")) {
            return false;
        } else {
            options.driverName = arg;
        }
    }
    return true;
}

// Installs the demo printer with the driver, replacing one left by an earlier run.
bool InstallDemoPrinter(const std::u16string& driverName) {
    std::u16string name = kPrinterName;
    HANDLE old = nullptr;
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterW(name.data(), &old, &all)) {
        DeletePrinter(old);
        ClosePrinter(old);
    }
    return tools::InstallPrinter(name, driverName, u"FILE:");
}

ConvertDevMode LoadConvertDevMode() {
    const fs::path module = fs::read_symlink("/proc/self/exe").parent_path() / "cvaui.so";
    void* library = dlopen(module.c_str(), RTLD_NOW);
    if (library == nullptr) {
        std::cerr << "demo: cannot load " << module << ": " << dlerror() << '\n';
        return nullptr;
    }
    return reinterpret_cast<ConvertDevMode>(dlsym(library, "DrvConvertDevMode"));
}

bool WriteBytes(const fs::path& file, const DriverDevmode& devmode) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&devmode), sizeof devmode);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: demo [driver name] [--out DIR]\n";
        return 2;
    }
    const std::u16string driverName = platform::Utf8ToUtf16(options.driverName);
    if (!InstallDemoPrinter(driverName)) {
        std::cerr << "demo: cannot install the printer (error " << GetLastError() << ")\n";
        return 1;
    }
    const ConvertDevMode convert = LoadConvertDevMode();
    if (convert == nullptr) return 1;

    DriverDevmode devmode{};
    LONG size = sizeof devmode;
    std::u16string printer = kPrinterName;
    if (!convert(printer.data(), nullptr, &devmode.dm, &size, kDriverDefault)) {
        std::cerr << "demo: the driver gave no default settings (error " << GetLastError() << ")\n";
        return 1;
    }

    std::cout << "Driver \"" << options.driverName << "\": model code " << devmode.priv.modelCode
              << ", family code " << devmode.priv.familyCode << "\n\n";
    demo::PrintSettings(std::cout, devmode);

    const fs::path file = fs::absolute(options.outDir / "default-devmode.bin");
    if (!WriteBytes(file, devmode)) {
        std::cerr << "demo: cannot write " << file << '\n';
        return 1;
    }
    std::cout << "\nThe default DEVMODE (" << size << " bytes) is in " << file.string() << '\n';
    return 0;
}
