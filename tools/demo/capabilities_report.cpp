#include "capabilities_report.h"

#include <vector>

#include <platform_extensions.h>
#include <psapi.h>
#include <windows.h>

namespace demo {
namespace {

// The user-interface library's DrvDeviceCapabilities.
using DeviceCapabilities = DWORD (*)(HANDLE printer, PWSTR deviceName, WORD capability,
                                     PVOID output, PDEVMODEW devmode);
// Characters of one entry of DC_PAPERNAMES and of DC_BINNAMES.
constexpr size_t kPaperNameChars = 64;
constexpr size_t kBinNameChars = 24;

// A capability list: asked once for its length, then filled.
template <typename Entry>
std::vector<Entry> Ask(DeviceCapabilities ask, HANDLE printer, WORD capability,
                       size_t entriesPerItem = 1) {
    const DWORD count = ask(printer, nullptr, capability, nullptr, nullptr);
    if (count == GDI_ERROR || count == 0)
        return {};
    std::vector<Entry> items(count * entriesPerItem);
    ask(printer, nullptr, capability, items.data(), nullptr);
    return items;
}

std::string Name(const std::vector<WCHAR>& names, size_t index, size_t chars) {
    const WCHAR* name = names.data() + index * chars;
    return platform::Utf16ToUtf8(std::u16string_view(name, wcsnlen(name, chars)));
}

void PrintPapers(std::ostream& out, DeviceCapabilities ask, HANDLE printer) {
    const auto codes = Ask<WORD>(ask, printer, DC_PAPERS);
    const auto sizes = Ask<POINT>(ask, printer, DC_PAPERSIZE);
    const auto names = Ask<WCHAR>(ask, printer, DC_PAPERNAMES, kPaperNameChars);
    out << "Papers\n";
    for (size_t i = 0; i < codes.size() && i < sizes.size(); ++i) {
        out << "  " << codes[i] << "  " << sizes[i].x << " x " << sizes[i].y
            << " (tenths of a mm)  \""
            << (i * kPaperNameChars < names.size() ? Name(names, i, kPaperNameChars)
                                                   : std::string("?"))
            << "\"\n";
    }
}

void PrintBins(std::ostream& out, DeviceCapabilities ask, HANDLE printer) {
    const auto bins = Ask<WORD>(ask, printer, DC_BINS);
    const auto names = Ask<WCHAR>(ask, printer, DC_BINNAMES, kBinNameChars);
    out << "Bins\n";
    for (size_t i = 0; i < bins.size(); ++i) {
        out << "  " << bins[i] << "  \""
            << (i * kBinNameChars < names.size() ? Name(names, i, kBinNameChars) : "?") << "\"\n";
    }
}

void PrintExtents(std::ostream& out, DeviceCapabilities ask, HANDLE printer) {
    const auto resolutions = Ask<LONG>(ask, printer, DC_ENUMRESOLUTIONS, 2);
    out << "Resolutions\n";
    for (size_t i = 0; i + 1 < resolutions.size(); i += 2) {
        out << "  " << resolutions[i] << " x " << resolutions[i + 1] << " dpi\n";
    }
    const DWORD smallest = ask(printer, nullptr, DC_MINEXTENT, nullptr, nullptr);
    const DWORD largest = ask(printer, nullptr, DC_MAXEXTENT, nullptr, nullptr);
    out << "Extents (tenths of a mm)\n"
        << "  smallest " << LOWORD(smallest) << " x " << HIWORD(smallest) << ", largest "
        << LOWORD(largest) << " x " << HIWORD(largest) << '\n';
}

bool IsLanguageModule(const std::u16string& file) {
    const size_t slash = file.find_last_of(u'\\');
    const std::u16string name = file.substr(slash == std::u16string::npos ? 0 : slash + 1);
    return name.size() == 11 && _wcsnicmp(name.c_str(), u"cvam", 4) == 0;
}

}  // namespace

void PrintCapabilities(std::ostream& out, HMODULE driverUi, HANDLE printer) {
    const auto ask =
        reinterpret_cast<DeviceCapabilities>(GetProcAddress(driverUi, "DrvDeviceCapabilities"));
    if (ask == nullptr) {
        out << "The driver answers no capability questions.\n";
        return;
    }
    PrintPapers(out, ask, printer);
    PrintBins(out, ask, printer);
    PrintExtents(out, ask, printer);
}

void PrintLanguageModules(std::ostream& out) {
    DWORD needed = 0;
    EnumProcessModules(GetCurrentProcess(), nullptr, 0, &needed);
    std::vector<HMODULE> modules(needed / sizeof(HMODULE));
    EnumProcessModules(GetCurrentProcess(), modules.data(), needed, &needed);
    out << "Language module\n";
    for (HMODULE module : modules) {
        WCHAR file[MAX_PATH];
        if (GetModuleFileNameW(module, file, MAX_PATH) == 0)
            continue;
        if (IsLanguageModule(file))
            out << "  " << platform::Utf16ToUtf8(file) << '\n';
    }
}

}  // namespace demo
