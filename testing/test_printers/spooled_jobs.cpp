#include "spooled_jobs.h"

#include <fstream>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <winspool.h>

#include "printer_install.h"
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
    constexpr DWORD kAllJobs = 100000;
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

std::vector<SpooledJob> SpooledJobs(const std::u16string& printerName) {
    EXPECT_TRUE(tools::WaitForSpooler(printerName, kPatience));
    const HANDLE printer = OpenTestPrinter(printerName, PRINTER_ALL_ACCESS);
    DWORD count = 0;
    const std::vector<BYTE> block = JobInfos(printer, count);
    ClosePrinter(printer);
    std::vector<SpooledJob> jobs;
    const auto* infos = reinterpret_cast<const JOB_INFO_2W*>(block.data());
    for (DWORD i = 0; i < count; ++i) {
        const JOB_INFO_2W& job = infos[i];
        jobs.push_back({job.JobId, job.pDocument ? job.pDocument : u"",
                        job.pDatatype ? job.pDatatype : u"", job.TotalPages, SpoolFileOf(job.JobId),
                        job.Status});
    }
    return jobs;
}

}  // namespace testing_support
