#include "test_printer.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <algorithm>
#include <sstream>

#include "printer_install.h"
#include "spooler/despooler.h"

namespace gdi_test {
namespace {

constexpr char16_t kDriverName[] = u"Test Card Driver";
constexpr char16_t kModule[] = u"test_card_driver.dll";
constexpr char16_t kInstalledModule[] =
    u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\test_card_driver.dll";

void Install() {
    ASSERT_TRUE(
        tools::InstallPrinter({kPrinterName, kDriverName, u"C:\\card-job.prn", kModule, kModule}));
}

}  // namespace

TestPrinter::TestPrinter() {
    Install();
    module_ = LoadLibraryW(kInstalledModule);
    const auto table = reinterpret_cast<TestDriverControlsFunction>(
        GetProcAddress(module_, "TestDriverControlTable"));
    if (!table)
        throw std::runtime_error("the test card driver is not installed");
    controls_ = table();
}

// The spooler's own work for the printer (its driver's printer events, despooling) ends
// before the test does.
TestPrinter::~TestPrinter() {
    constexpr DWORD kPatience = 60000;
    EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(kPrinterName, kPatience));
    FreeLibrary(module_);
}

std::vector<std::string> TestPrinter::Journal() const {
    std::vector<std::string> lines;
    std::istringstream journal(controls_->journal());
    for (std::string line; std::getline(journal, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> TestPrinter::JournalOf(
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

HDC TestPrinter::CreateDc(const DEVMODEW* devmode) const {
    return CreateDCW(u"WINSPOOL", kPrinterName, nullptr, devmode);
}

DEVMODEW Devmode(short orientation) {
    DEVMODEW devmode{};
    std::copy_n(kPrinterName, std::char_traits<char16_t>::length(kPrinterName),
                devmode.dmDeviceName);
    devmode.dmSpecVersion = DM_SPECVERSION;
    devmode.dmSize = sizeof(DEVMODEW);
    devmode.dmFields = DM_ORIENTATION;
    devmode.dmOrientation = orientation;
    return devmode;
}

}  // namespace gdi_test
