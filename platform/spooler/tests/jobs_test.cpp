#include <set>

#include <platform_extensions.h>

#include "spooler/despooler.h"
#include "spooler_fixture.h"

namespace {

using namespace spooler_test;

constexpr DWORD kWaitMs = 60000;

class Jobs : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualTime();
        InstallCardPrinter();
    }

    static JOB_INFO_2W* Job2(HANDLE printer, DWORD id, std::vector<BYTE>& block) {
        block = Sized([&](BYTE* b, DWORD s, DWORD* n) { return GetJobW(printer, id, 2, b, s, n); });
        return reinterpret_cast<JOB_INFO_2W*>(block.data());
    }

    static std::vector<JOB_INFO_1W> Enum1(HANDLE printer, DWORD first, DWORD count,
                                          std::vector<BYTE>& block) {
        DWORD returned = 0;
        DWORD needed = 0;
        EnumJobsW(printer, first, count, 1, nullptr, 0, &needed, &returned);
        block.assign(needed, 0);
        EXPECT_TRUE(EnumJobsW(printer, first, count, 1, block.data(), needed, &needed, &returned));
        const auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(block.data());
        return {jobs, jobs + returned};
    }

    static DWORD StartDocument(HANDLE printer, const char16_t* name,
                               const char16_t* output = nullptr) {
        std::u16string document = name;
        std::u16string file = output != nullptr ? output : u"";
        DOC_INFO_1W doc{document.data(), output != nullptr ? file.data() : nullptr, nullptr};
        return StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
    }

    static void Write(HANDLE printer, const std::string& bytes) {
        DWORD written = 0;
        ASSERT_TRUE(WritePrinter(printer, const_cast<char*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size()), &written));
        EXPECT_EQ(written, bytes.size());
    }

    static bool SpoolFileExists(DWORD jobId) {
        const std::u16string path = u"C:\\Windows\\system32\\spool\\PRINTERS\\" +
                                    std::u16string(5 - std::to_string(jobId).size(), u'0') +
                                    platform::Utf8ToUtf16(std::to_string(jobId)) + u".SPL";
        return std::filesystem::exists(*platform::HostPath(path));
    }
};

// The road of a per-card job: AddJob sized by a first call, the spool file written through
// CreateFile, the job named through GetJob/SetJob, then scheduled and sent to the port.
TEST_F(Jobs, AddedJobIsWrittenNamedScheduledAndSent) {
    HANDLE printer = OpenTestPrinter(u"Card Printer", PRINTER_ALL_ACCESS);
    DWORD needed = 0;
    ASSERT_FALSE(AddJobW(printer, 1, nullptr, 0, &needed));
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> block(needed);
    DWORD again = 0;
    ASSERT_TRUE(AddJobW(printer, 1, block.data(), needed, &again)) << GetLastError();
    EXPECT_EQ(again, needed);
    const auto* added = reinterpret_cast<const ADDJOB_INFO_1W*>(block.data());
    const std::u16string path = added->Path;
    const DWORD jobId = added->JobId;
    EXPECT_TRUE(path.starts_with(u"C:\\Windows\\system32\\spool\\PRINTERS\\"))
        << platform::Utf16ToUtf8(path);

    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    const std::string card = std::string(64, '\x05') + "\x01,NOC1,SZB0,\x1c\x03";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, card.data(), static_cast<DWORD>(card.size()), &written, nullptr));

    std::vector<BYTE> info;
    JOB_INFO_2W* job = Job2(printer, jobId, info);
    EXPECT_EQ(job->Status, static_cast<DWORD>(JOB_STATUS_SPOOLING));
    EXPECT_EQ(Text(job->pPrinterName), u"Card Printer");
    std::u16string name = u"Badges : 1/3";
    std::u16string raw = u"RAW";
    job->pDocument = name.data();
    job->pDatatype = raw.data();
    job->TotalPages = 2;
    job->Position = JOB_POSITION_UNSPECIFIED;
    ASSERT_TRUE(SetJobW(printer, jobId, 2, reinterpret_cast<LPBYTE>(job), 0)) << GetLastError();
    job = Job2(printer, jobId, info);
    EXPECT_EQ(Text(job->pDocument), u"Badges : 1/3");
    EXPECT_EQ(Text(job->pDatatype), u"RAW");
    EXPECT_EQ(job->TotalPages, 2u);
    EXPECT_EQ(job->Size, card.size());

    HANDLE other = OpenTestPrinter(u"Card Printer");
    EXPECT_FALSE(ScheduleJob(other, jobId));  // not added through this handle
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_ADDJOB));
    ClosePrinter(other);
    ASSERT_TRUE(CloseHandle(file));
    ASSERT_TRUE(ScheduleJob(printer, jobId)) << GetLastError();
    EXPECT_FALSE(ScheduleJob(printer, jobId));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_ADDJOB));

    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", kWaitMs));
    EXPECT_EQ(FileContents("c/out/card.prn"), card);
    std::vector<BYTE> list;
    EXPECT_TRUE(Enum1(printer, 0, 10, list).empty());
    EXPECT_FALSE(SpoolFileExists(jobId));
    ClosePrinter(printer);
}

TEST_F(Jobs, DocumentWrittenThroughThePrinterGoesToTheOutputFileOfAFilePort) {
    InstallPrinter(u"File Printer", u"FILE:");
    HANDLE printer = OpenTestPrinter(u"File Printer");
    DWORD written = 0;
    EXPECT_FALSE(WritePrinter(printer, const_cast<char*>("x"), 1, &written));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
    EXPECT_FALSE(EndDocPrinter(printer));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));

    const DWORD jobId = StartDocument(printer, u"Card", u"C:\\out\\doc.prn");
    ASSERT_NE(jobId, 0u) << GetLastError();
    EXPECT_EQ(StartDocument(printer, u"Second"), 0u);
    for (const char* page : {"front;", "back;"}) {
        ASSERT_TRUE(StartPagePrinter(printer));
        Write(printer, page);
        ASSERT_TRUE(EndPagePrinter(printer));
    }
    std::vector<BYTE> info;
    const JOB_INFO_2W* job = Job2(printer, jobId, info);
    EXPECT_EQ(job->Status, static_cast<DWORD>(JOB_STATUS_SPOOLING));
    EXPECT_EQ(job->TotalPages, 2u);
    EXPECT_EQ(Text(job->pDocument), u"Card");
    ASSERT_TRUE(EndDocPrinter(printer));
    EXPECT_FALSE(WritePrinter(printer, const_cast<char*>("x"), 1, &written));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));

    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"File Printer", kWaitMs));
    EXPECT_EQ(FileContents("c/out/doc.prn"), "front;back;");
    ClosePrinter(printer);
}

TEST_F(Jobs, AbortedAndAbandonedDocumentsLeaveNoJobAndNoFile) {
    HANDLE printer = OpenTestPrinter(u"Card Printer");
    const DWORD aborted = StartDocument(printer, u"Aborted");
    Write(printer, "half a card");
    EXPECT_TRUE(SpoolFileExists(aborted));
    ASSERT_TRUE(AbortPrinter(printer));
    EXPECT_FALSE(AbortPrinter(printer));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));

    HANDLE closing = OpenTestPrinter(u"Card Printer");
    const DWORD abandoned = StartDocument(closing, u"Abandoned");
    Write(closing, "another half");
    std::vector<BYTE> block(1024);
    DWORD needed = 0;
    ASSERT_TRUE(AddJobW(closing, 1, block.data(), 1024, &needed));
    const DWORD added = reinterpret_cast<ADDJOB_INFO_1W*>(block.data())->JobId;
    ClosePrinter(closing);  // neither ended nor scheduled

    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", kWaitMs));
    std::vector<BYTE> list;
    EXPECT_TRUE(Enum1(printer, 0, 10, list).empty());
    for (const DWORD id : {aborted, abandoned, added})
        EXPECT_FALSE(SpoolFileExists(id)) << id;
    EXPECT_FALSE(std::filesystem::exists(HostPathOf("c/out/card.prn")));
    ClosePrinter(printer);
}

TEST_F(Jobs, QueueListsJobsInOrderAndTakesControls) {
    HANDLE handles[3];
    DWORD ids[3];
    const char16_t* names[] = {u"First", u"Second", u"Third"};
    for (int i = 0; i < 3; ++i) {
        handles[i] = OpenTestPrinter(u"Card Printer");
        ids[i] = StartDocument(handles[i], names[i]);
        Write(handles[i], std::string(10 * (i + 1), 'x'));
    }
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
    HANDLE viewer = OpenTestPrinter(u"Card Printer");
    std::vector<BYTE> list;
    auto jobs = Enum1(viewer, 0, 10, list);
    ASSERT_EQ(jobs.size(), 3u);
    for (DWORD i = 0; i < 3; ++i) {
        EXPECT_EQ(jobs[i].JobId, ids[i]);
        EXPECT_EQ(jobs[i].Position, i + 1);
        EXPECT_EQ(Text(jobs[i].pDocument), names[i]);
        EXPECT_EQ(jobs[i].Status, static_cast<DWORD>(JOB_STATUS_SPOOLING));
    }
    jobs = Enum1(viewer, 1, 1, list);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].JobId, ids[1]);

    std::vector<BYTE> info;
    JOB_INFO_2W* third = Job2(viewer, ids[2], info);
    EXPECT_EQ(third->Size, 30u);
    third->Position = 1;
    ASSERT_TRUE(SetJobW(viewer, ids[2], 2, reinterpret_cast<LPBYTE>(third), 0)) << GetLastError();
    jobs = Enum1(viewer, 0, 10, list);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].JobId, ids[2]);
    EXPECT_EQ(jobs[1].JobId, ids[0]);
    third = Job2(viewer, ids[2], info);
    third->Priority = 100;
    EXPECT_FALSE(SetJobW(viewer, ids[2], 2, reinterpret_cast<LPBYTE>(third), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRIORITY));
    EXPECT_FALSE(SetJobW(viewer, ids[2], 0, nullptr, 99));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(GetJobW(viewer, 4711, 1, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    std::vector<BYTE> printerInfo =
        Sized([&](BYTE* b, DWORD s, DWORD* n) { return GetPrinterW(viewer, 2, b, s, n); });
    EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2W*>(printerInfo.data())->cJobs, 3u);

    // A paused job stays in the queue while the others are sent.
    ASSERT_TRUE(SetJobW(viewer, ids[0], 0, nullptr, JOB_CONTROL_PAUSE));
    for (HANDLE handle : handles)
        ASSERT_TRUE(EndDocPrinter(handle));
    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", kWaitMs));
    jobs = Enum1(viewer, 0, 10, list);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].JobId, ids[0]);
    EXPECT_EQ(jobs[0].Status, static_cast<DWORD>(JOB_STATUS_PAUSED));
    ASSERT_TRUE(SetJobW(viewer, ids[0], 0, nullptr, JOB_CONTROL_RESUME));
    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", kWaitMs));
    EXPECT_TRUE(Enum1(viewer, 0, 10, list).empty());
    EXPECT_EQ(FileContents("c/out/card.prn"), std::string(10, 'x'));  // the last one sent
    for (HANDLE handle : handles)
        ClosePrinter(handle);
    ClosePrinter(viewer);
}

}  // namespace
