#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <platform_extensions.h>
#include <platform_test_controls.h>

#include "other_user.h"
#include "spooler_fixture.h"
#include "spooler_service.h"

namespace {

using namespace spooler_test;
using testing_support::kOtherUser;
using testing_support::TestRoot;

namespace fs = std::filesystem;

constexpr char16_t kSpoolDirectory[] = u"C:\\Windows\\system32\\spool\\PRINTERS";
constexpr char16_t kDriverDirectory[] = u"C:\\Windows\\system32\\spool\\drivers\\x64\\3";
constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";

std::u16string Number(DWORD number) {
    return platform::Utf8ToUtf16(std::to_string(number));
}

fs::path Host(const std::u16string& windowsPath) {
    return platform::HostPath(windowsPath).value();
}

// A folder under /tmp that only root may enter, with a file in it.
struct RootOnlyFolder {
    fs::path folder = fs::temp_directory_path() / ("cardtest-secret-" + std::to_string(getpid()));
    fs::path file = folder / "secret";
    RootOnlyFolder() {
        fs::create_directory(folder);
        chmod(folder.c_str(), 0700);
        std::ofstream(file) << "root's secret";
    }
    ~RootOnlyFolder() { fs::remove_all(folder); }
};

// A folder under /tmp that belongs to the other user.
struct OtherUsersFolder {
    fs::path folder = fs::temp_directory_path() / ("cardtest-other-" + std::to_string(getpid()));
    OtherUsersFolder() {
        fs::create_directory(folder);
        chown(folder.c_str(), kOtherUser, kOtherUser);
    }
    ~OtherUsersFolder() { fs::remove_all(folder); }
};

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The Windows error of a failed file-system call, for a table that mixes both kinds of call.
DWORD ErrorOfCall(bool succeeded) {
    if (succeeded)
        return ERROR_SUCCESS;
    return errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_GEN_FAILURE;
}

// A job of the bytes; a paused one waits in the queue.
DWORD PrintJob(HANDLE printer, const char16_t* outputFile, const std::string& bytes,
               bool paused = false) {
    std::u16string document = u"Card";
    std::u16string output = outputFile != nullptr ? outputFile : u"";
    DOC_INFO_1W doc{document.data(), outputFile != nullptr ? output.data() : nullptr, nullptr};
    const DWORD jobId = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
    if (jobId == 0 || (paused && !SetJobW(printer, jobId, 0, nullptr, JOB_CONTROL_PAUSE)))
        return 0;
    DWORD written = 0;
    WritePrinter(printer, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                 &written);
    return EndDocPrinter(printer) ? jobId : 0;
}

// Prints a job to an output file on root's printer: the error met, ERROR_SUCCESS when printed.
DWORD PrintTo(const std::u16string& outputFile) {
    HANDLE printer = OpenTestPrinter(u"Root Printer");
    const DWORD job = PrintJob(printer, outputFile.c_str(), "a card");
    const DWORD error = job == 0 ? GetLastError() : ERROR_SUCCESS;
    ClosePrinter(printer);
    return error;
}

DWORD JobStatus(HANDLE printer, DWORD jobId) {
    std::vector<BYTE> block(8192);
    DWORD needed = 0;
    if (!GetJobW(printer, jobId, 1, block.data(), static_cast<DWORD>(block.size()), &needed))
        return 0xFFFFFFFF;
    return reinterpret_cast<JOB_INFO_1W*>(block.data())->Status;
}

LSTATUS OpenKey(HKEY parent, const std::u16string& path, REGSAM access) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(parent, path.c_str(), 0, access, &key);
    if (key != nullptr)
        RegCloseKey(key);
    return status;
}

LSTATUS CreateKey(HKEY parent, const std::u16string& path) {
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &key, nullptr);
    if (key != nullptr)
        RegCloseKey(key);
    return status;
}

// Root's printer and a paused job of root's in its queue, served by the root's service.
class SpoolerServiceTest : public ServedRoot {
protected:
    void SetUp() override {
        ServedRoot::SetUp();
        if (IsSkipped())
            return;
        printer_ = OpenTestPrinter(u"Root Printer", PRINTER_ALL_ACCESS);
        rootJob_ = PrintJob(printer_, nullptr, "root's card", true);
        ASSERT_NE(rootJob_, 0u) << GetLastError();
    }

    void TearDown() override {
        if (printer_ != nullptr)
            ClosePrinter(printer_);
    }

    HANDLE printer_ = nullptr;
    DWORD rootJob_ = 0;
};

struct Attack {
    const char* what;
    std::function<DWORD()> run;  // the error the attempt met
    DWORD refusal;
};

// Each attack of another user on root's files, jobs and settings, with the refusal it meets.
// They run in one child process acting as the other user, which reports what each met.
TEST_F(SpoolerServiceTest, AnotherUsersAttacksAreRefused) {
    RootOnlyFolder secret;
    const std::u16string secretFile = platform::WindowsPath(secret.file);
    const std::u16string newFile = platform::WindowsPath(secret.folder / "planted");
    const fs::path spool = Host(kSpoolDirectory);
    const std::u16string rootJobKey =
        kPrintersKey + std::u16string(u"Root Printer\\Jobs\\") + Number(rootJob_);
    char rootJobFile[32];
    std::snprintf(rootJobFile, sizeof rootJobFile, "%05u.SPL", rootJob_);
    const Attack attacks[] = {
        {"overwrite a root-only file as a job's output file", [&] { return PrintTo(secretFile); },
         ERROR_ACCESS_DENIED},
        {"create a file in a root-only folder as a job's output file",
         [&] { return PrintTo(newFile); }, ERROR_ACCESS_DENIED},
        {"plant a link as the next spool file",
         [&] {
             return ErrorOfCall(symlink(secret.file.c_str(), (spool / "99999.SPL").c_str()) == 0);
         },
         ERROR_ACCESS_DENIED},
        {"plant a link as a queue's lock file",
         [&] {
             return ErrorOfCall(
                 symlink(secret.file.c_str(), (spool / "0000000000000000.LCK").c_str()) == 0);
         },
         ERROR_ACCESS_DENIED},
        {"read root's spool file",
         [&] { return ErrorOfCall(open((spool / rootJobFile).c_str(), O_RDONLY) >= 0); },
         ERROR_ACCESS_DENIED},
        {"list the spool folder", [&] { return ErrorOfCall(opendir(spool.c_str()) != nullptr); },
         ERROR_ACCESS_DENIED},
        {"list the root", [&] { return ErrorOfCall(opendir(TestRoot().c_str()) != nullptr); },
         ERROR_ACCESS_DENIED},
        {"write the registry's file",
         [&] { return ErrorOfCall(open((TestRoot() / "registry.db").c_str(), O_RDWR) >= 0); },
         ERROR_ACCESS_DENIED},
        {"change root's job in the registry",
         [&] {
             HKEY key = nullptr;
             const LSTATUS opened =
                 RegOpenKeyExW(HKEY_LOCAL_MACHINE, rootJobKey.c_str(), 0, KEY_SET_VALUE, &key);
             return static_cast<DWORD>(opened);
         },
         ERROR_ACCESS_DENIED},
        {"write a value through the machine's hive",
         [&] {
             const DWORD status = 0;
             return static_cast<DWORD>(RegSetValueExW(HKEY_LOCAL_MACHINE, u"Planted", 0, REG_DWORD,
                                                      reinterpret_cast<const BYTE*>(&status), 4));
         },
         ERROR_ACCESS_DENIED},
        {"delete root's job in the registry",
         [&] { return static_cast<DWORD>(RegDeleteTreeW(HKEY_LOCAL_MACHINE, rootJobKey.c_str())); },
         ERROR_ACCESS_DENIED},
        {"delete root's job through the spooler",
         [&] {
             HANDLE printer = OpenTestPrinter(u"Root Printer");
             const BOOL deleted = SetJobW(printer, rootJob_, 0, nullptr, JOB_CONTROL_DELETE);
             const DWORD error = deleted ? ERROR_SUCCESS : GetLastError();
             ClosePrinter(printer);
             return error;
         },
         ERROR_ACCESS_DENIED},
        {"make himself the printer's owner",
         [&] {
             return static_cast<DWORD>(OpenKey(HKEY_LOCAL_MACHINE,
                                               kPrintersKey + std::u16string(u"Root Printer"),
                                               KEY_SET_VALUE));
         },
         ERROR_ACCESS_DENIED},
        {"read root's settings through HKEY_USERS",
         [&] { return static_cast<DWORD>(OpenKey(HKEY_USERS, u"0\\SOFTWARE", KEY_READ)); },
         ERROR_ACCESS_DENIED},
        {"write root's settings through HKEY_USERS",
         [&] { return static_cast<DWORD>(CreateKey(HKEY_USERS, u"0\\SOFTWARE\\Planted")); },
         ERROR_ACCESS_DENIED},
        {"list the users' settings",
         [&] {
             WCHAR name[64];
             DWORD chars = 64;
             return static_cast<DWORD>(
                 RegEnumKeyExW(HKEY_USERS, 0, name, &chars, nullptr, nullptr, nullptr, nullptr));
         },
         ERROR_ACCESS_DENIED},
        {"drop a module into the driver folder",
         [&] {
             const fs::path module = Host(kDriverDirectory) / "planted.so";
             return ErrorOfCall(open(module.c_str(), O_WRONLY | O_CREAT, 0644) >= 0);
         },
         ERROR_ACCESS_DENIED},
        {"install a driver",
         [&] {
             std::u16string name = u"Planted Driver", file = u"planted.dll";
             DRIVER_INFO_2W driver{3, name.data(), nullptr, file.data(), file.data(), file.data()};
             return AddPrinterDriverW(nullptr, 2, reinterpret_cast<LPBYTE>(&driver))
                        ? ERROR_SUCCESS
                        : GetLastError();
         },
         ERROR_ACCESS_DENIED},
        {"install a printer whose port is a root-only file",
         [&] {
             std::u16string name = u"Planted Printer", driver = u"Test Driver";
             std::u16string port = secretFile;
             PRINTER_INFO_2W info{};
             info.pPrinterName = name.data();
             info.pDriverName = driver.data();
             info.pPortName = port.data();
             return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info)) != nullptr
                        ? ERROR_SUCCESS
                        : GetLastError();
         },
         ERROR_ACCESS_DENIED},
        {"administer root's printer",
         [&] {
             PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
             HANDLE printer = nullptr;
             std::u16string name = u"Root Printer";
             return OpenPrinterW(name.data(), &printer, &defaults) ? ERROR_SUCCESS : GetLastError();
         },
         ERROR_ACCESS_DENIED},
    };

    int results[2];
    ASSERT_EQ(pipe(results), 0);
    const int exit = testing_support::RunAsOtherUser([&] {
        for (const Attack& attack : attacks) {
            const DWORD met = attack.run();
            if (write(results[1], &met, sizeof met) != sizeof met)
                return 1;
        }
        return 0;
    });
    close(results[1]);
    ASSERT_EQ(exit, 0);
    for (const Attack& attack : attacks) {
        DWORD met = 0xFFFFFFFF;
        ASSERT_EQ(read(results[0], &met, sizeof met), static_cast<ssize_t>(sizeof met));
        EXPECT_EQ(met, attack.refusal) << attack.what;
    }
    close(results[0]);

    EXPECT_EQ(Contents(secret.file), "root's secret");
    EXPECT_FALSE(fs::exists(secret.folder / "planted"));
    EXPECT_EQ(JobStatus(printer_, rootJob_) & JOB_STATUS_DELETING, 0u);
}

// Each user's HKEY_CURRENT_USER is his own: the other user writes his, and neither root nor he
// reaches the other's.
TEST_F(SpoolerServiceTest, EachUsersSettingsAreHisAlone) {
    const DWORD rootLanguage = 7;
    HKEY lang = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Corvanta Ltd.\\Lang", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &lang, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(lang, u"LANGID", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&rootLanguage), 4),
              ERROR_SUCCESS);
    RegCloseKey(lang);

    EXPECT_EQ(
        testing_support::RunAsOtherUser([] {
            DWORD language = 9, size = 4, type = 0;
            HKEY own = nullptr;
            if (RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Corvanta Ltd.\\Lang", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &own, nullptr) != ERROR_SUCCESS ||
                RegQueryValueExW(own, u"LANGID", nullptr, &type, reinterpret_cast<BYTE*>(&language),
                                 &size) != ERROR_FILE_NOT_FOUND) {
                return 1;  // root's value must not show in his settings
            }
            language = 9;
            return RegSetValueExW(own, u"LANGID", 0, REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&language), 4) == ERROR_SUCCESS
                       ? 0
                       : 2;
        }),
        0);

    DWORD language = 0, size = 4, type = 0;
    HKEY own = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Corvanta Ltd.\\Lang", 0, KEY_READ, &own),
              ERROR_SUCCESS);
    EXPECT_EQ(
        RegQueryValueExW(own, u"LANGID", nullptr, &type, reinterpret_cast<BYTE*>(&language), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(language, rootLanguage);
    RegCloseKey(own);
    EXPECT_EQ(OpenKey(HKEY_USERS, Number(kOtherUser) + u"\\SOFTWARE", KEY_READ),
              ERROR_ACCESS_DENIED);
}

// The output file is opened by the submitting process: it belongs to its user, and the service
// writes the job into it after that process has ended.
TEST_F(SpoolerServiceTest, AJobsOutputFileIsCreatedWithItsSubmittersRights) {
    OtherUsersFolder folder;
    const fs::path output = folder.folder / "card.prn";
    const std::u16string outputPath = platform::WindowsPath(output);
    int jobId = 0;
    int printed[2];
    ASSERT_EQ(pipe(printed), 0);
    ASSERT_EQ(testing_support::RunAsOtherUser([&] {
                  HANDLE printer = OpenTestPrinter(u"Root Printer");
                  const DWORD job = PrintJob(printer, outputPath.c_str(), "the other user's card");
                  (void)!write(printed[1], &job, sizeof job);
                  return job != 0 && ClosePrinter(printer) ? 0 : 1;
              }),
              0);
    ASSERT_EQ(read(printed[0], &jobId, sizeof jobId), static_cast<ssize_t>(sizeof jobId));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (JobStatus(printer_, static_cast<DWORD>(jobId)) != 0xFFFFFFFF &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    struct stat status {};
    ASSERT_EQ(stat(output.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kOtherUser);
    EXPECT_EQ(Contents(output), "the other user's card");
}

// Start the service, print from a client and read the job's status, stop it, start it again:
// the queued job is sent.
TEST_F(SpoolerServiceTest, QueuedJobsAreSentWhenTheServiceStartsAgain) {
    InstallPrinter(u"Card Printer", u"C:\\out\\card.prn");  // C:\out is missing: the job waits
    HANDLE printer = OpenTestPrinter(u"Card Printer");
    const DWORD job = PrintJob(printer, nullptr, "queued card");
    ASSERT_NE(job, 0u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((JobStatus(printer, job) & JOB_STATUS_ERROR) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(JobStatus(printer, job), static_cast<DWORD>(JOB_STATUS_PRINTING | JOB_STATUS_ERROR));
    ClosePrinter(printer);

    service_->Stop();
    fs::create_directory(TestRoot() / "c" / "out");
    service_->Start();
    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", 60000));
    EXPECT_EQ(FileContents("c/out/card.prn"), "queued card");
}

// Without its service, a root that other users can reach is not used: the engine does not run
// in a process on it.
TEST(SharedRootWithoutService, IsRefusedWithAClearError) {
    CreateDirectoryW(u"C:\\", nullptr);
    chmod(TestRoot().c_str(), 0755);
    std::vector<std::u16string> debug;
    platform::SetDebugOutputSink([&](const std::u16string& line) { debug.push_back(line); });
    HANDLE printer = nullptr;
    std::u16string name = u"Card Printer";
    EXPECT_FALSE(OpenPrinterW(name.data(), &printer, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));
    platform::SetDebugOutputSink(nullptr);
    ASSERT_FALSE(debug.empty());
    EXPECT_NE(debug.front().find(u"is not private to this user"), std::u16string::npos);
    EXPECT_NE(debug.front().find(u"start spoolsvc"), std::u16string::npos);
}

// A root the layer makes is private to its user, and so are the files in it.
TEST(PrivateRoot, IsMadeForItsUserAlone) {
    fs::remove_all(TestRoot());
    InstallPrinter(u"Card Printer", u"FILE:");
    HANDLE printer = OpenTestPrinter(u"Card Printer");
    const DWORD job = PrintJob(printer, nullptr, "card");
    ASSERT_NE(job, 0u);
    char spoolFile[32];
    std::snprintf(spoolFile, sizeof spoolFile, "%05u.SPL", job);
    for (const auto& [path, mode] :
         {std::pair(TestRoot(), 0700), std::pair(TestRoot() / "registry.db", 0600),
          std::pair(Host(kSpoolDirectory) / spoolFile, 0600)}) {
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
        EXPECT_EQ(status.st_mode & 0777, static_cast<mode_t>(mode)) << path;
    }
    ClosePrinter(printer);
}

}  // namespace
