#include "fake_driver_printer.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <winspool.h>

#include "printer_values.h"
#include "test_printer.h"

namespace testing_support {
namespace {

constexpr DWORD kPatience = 60000;

}  // namespace

tools::PrinterSetup FakeDriverSetup() {
    return {kFakeDriverPrinterName, u"Test Card Driver", u"C:\\card-job.prn",
            kFakeDriverModule,      kFakeDriverModule,   {kFakeDriverModule}};
}

InstalledFakeDriver::InstalledFakeDriver(const std::u16string& module) {
    WCHAR directory[MAX_PATH];
    DWORD needed = 0;
    GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory),
                               sizeof(directory), &needed);
    module_ = LoadLibraryW((std::u16string(directory) + u"\\3\\" + module).c_str());
    const auto table = reinterpret_cast<FakeDriverControlsFunction>(
        GetProcAddress(module_, "FakeDriverControlTable"));
    if (!table)
        throw std::runtime_error("the fake printer driver is not installed");
    controls_ = table();
}

InstalledFakeDriver::~InstalledFakeDriver() {
    FreeLibrary(module_);
}

FakeDriverPrinter::FakeDriverPrinter(const tools::PrinterSetup& setup) : name_(setup.printerName) {
    InstallTestPrinter(setup);
    driver_ = std::make_unique<InstalledFakeDriver>(setup.graphicsModule);
}

FakeDriverPrinter::~FakeDriverPrinter() {
    EXPECT_TRUE(tools::WaitForSpooler(name_, kPatience));
}

std::vector<std::string> FakeDriverPrinter::Journal() const {
    std::vector<std::string> lines;
    std::istringstream journal(Driver().journal());
    for (std::string line; std::getline(journal, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> FakeDriverPrinter::JournalOf(
    std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> lines;
    for (const std::string& line : Journal()) {
        if (std::any_of(prefixes.begin(), prefixes.end(),
                        [&](std::string_view prefix) { return line.starts_with(prefix); })) {
            lines.push_back(line);
        }
    }
    return lines;
}

HDC FakeDriverPrinter::CreateDc(const DEVMODEW* devmode) const {
    return CreateDCW(u"WINSPOOL", name_.c_str(), nullptr, devmode);
}

void FakeDriverPrinter::SetDword(const std::u16string& name, DWORD value) const {
    const HANDLE printer = OpenTestPrinter(name_, PRINTER_ALL_ACCESS);
    WriteDword(printer, name, value);
    ClosePrinter(printer);
}

void FakeDriverPrinter::SetText(const std::u16string& name, const std::u16string& text) const {
    const HANDLE printer = OpenTestPrinter(name_, PRINTER_ALL_ACCESS);
    WriteText(printer, name, text);
    ClosePrinter(printer);
}

std::vector<SpooledJob> FakeDriverPrinter::Jobs() const {
    return SpooledJobs(name_);
}

DEVMODEW FakeDriverDevmode(short orientation, const std::u16string& printerName) {
    DEVMODEW devmode{};
    std::copy_n(printerName.begin(), std::min<size_t>(printerName.size(), CCHDEVICENAME - 1),
                devmode.dmDeviceName);
    devmode.dmSpecVersion = DM_SPECVERSION;
    devmode.dmSize = sizeof(DEVMODEW);
    devmode.dmFields = DM_ORIENTATION;
    devmode.dmOrientation = orientation;
    return devmode;
}

}  // namespace testing_support
