#include "recording_printer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "printer_install.h"
#include "spooler/despooler.h"
#include "spooler/spool_files.h"

namespace {

constexpr DWORD kPatience = 60000;
constexpr char16_t kInstalledDriver[] =
    u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\recording_graphics_driver.dll";

void Install() {
    tools::PrinterSetup setup{kRecordingPrinterName, u"Corvanta Baltrem (V2)", u"C:\\card-jobs.prn",
                              u"recording_graphics_driver.dll"};
    setup.attributes = PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS;
    ASSERT_TRUE(tools::InstallPrinter(setup)) << GetLastError();
    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(kRecordingPrinterName, kPatience));
}

HANDLE OpenForAll() {
    std::u16string name = kRecordingPrinterName;
    PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(name.data(), &printer, &allAccess)) << GetLastError();
    return printer;
}

void SetValue(std::u16string name, DWORD type, const void* data, DWORD size) {
    const HANDLE printer = OpenForAll();
    EXPECT_EQ(SetPrinterDataW(printer, name.data(), type,
                              static_cast<LPBYTE>(const_cast<void*>(data)), size),
              static_cast<DWORD>(ERROR_SUCCESS));
    ClosePrinter(printer);
}

std::string SpoolFileOf(DWORD jobId) {
    const auto path = platform::spooler::SpoolFileHostPath(jobId);
    std::ifstream in(path.value(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

RecordingPrinter::RecordingPrinter() {
    Install();
    module_ = LoadLibraryW(kInstalledDriver);
    const auto table = reinterpret_cast<RecordingDriverControlsFunction>(
        GetProcAddress(module_, "RecordingDriverControlTable"));
    if (!table)
        throw std::runtime_error("the recording graphics driver is not installed");
    controls_ = table();
}

RecordingPrinter::~RecordingPrinter() {
    EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(kRecordingPrinterName, kPatience));
    FreeLibrary(module_);
}

std::vector<std::string> RecordingPrinter::JournalOf(const std::string& prefix) const {
    std::vector<std::string> lines;
    std::istringstream journal(controls_->journal());
    for (std::string line; std::getline(journal, line);) {
        if (line.starts_with(prefix))
            lines.push_back(line);
    }
    return lines;
}

void RecordingPrinter::SetDword(std::u16string name, DWORD value) const {
    SetValue(name, REG_DWORD, &value, sizeof(value));
}

void RecordingPrinter::SetText(std::u16string name, std::u16string text) const {
    SetValue(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

std::vector<SpooledJob> RecordingPrinter::Jobs() const {
    EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(kRecordingPrinterName, kPatience));
    const HANDLE printer = OpenForAll();
    constexpr DWORD kAllJobs = 1000;
    DWORD needed = 0, returned = 0;
    std::vector<BYTE> block;
    if (!EnumJobsW(printer, 0, kAllJobs, 2, nullptr, 0, &needed, &returned)) {
        block.resize(needed);
        EXPECT_TRUE(EnumJobsW(printer, 0, kAllJobs, 2, block.data(), needed, &needed, &returned))
            << GetLastError();
    }
    ClosePrinter(printer);
    std::vector<SpooledJob> jobs;
    const auto* infos = reinterpret_cast<const JOB_INFO_2W*>(block.data());
    for (DWORD i = 0; i < returned; ++i) {
        const JOB_INFO_2W& job = infos[i];
        jobs.push_back({job.JobId, job.pDocument ? job.pDocument : u"",
                        job.pDatatype ? job.pDatatype : u"", job.TotalPages,
                        SpoolFileOf(job.JobId)});
    }
    return jobs;
}
