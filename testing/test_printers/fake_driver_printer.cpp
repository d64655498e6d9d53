#include "fake_driver_printer.h"

#include <algorithm>
#include <fstream>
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

std::string SpoolFileOf(DWORD jobId) {
    const auto path = platform::spooler::SpoolFileHostPath(jobId);
    std::ifstream in(path.value(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<BYTE> JobInfos(HANDLE printer, DWORD& count) {
    constexpr DWORD kAllJobs = 1000;
    DWORD needed = 0;
    std::vector<BYTE> block;
    if (!EnumJobsW(printer, 0, kAllJobs, 2, nullptr, 0, &needed, &count)) {
        block.resize(needed);
        EXPECT_TRUE(EnumJobsW(printer, 0, kAllJobs, 2, block.data(), needed, &needed, &count))
            << GetLastError();
    }
    return block;
}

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
    EXPECT_TRUE(tools::WaitForSpooler(name_, kPatience));
    const HANDLE printer = OpenTestPrinter(name_, PRINTER_ALL_ACCESS);
    DWORD count = 0;
    const std::vector<BYTE> block = JobInfos(printer, count);
    ClosePrinter(printer);
    std::vector<SpooledJob> jobs;
    const auto* infos = reinterpret_cast<const JOB_INFO_2W*>(block.data());
    for (DWORD i = 0; i < count; ++i) {
        const JOB_INFO_2W& job = infos[i];
        jobs.push_back({job.JobId, job.pDocument ? job.pDocument : u"",
                        job.pDatatype ? job.pDatatype : u"", job.TotalPages,
                        SpoolFileOf(job.JobId)});
    }
    return jobs;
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
