#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <platform_extensions.h>

#include "spooler_fixture.h"

namespace {

using namespace spooler_test;
using testing_support::TestRoot;

constexpr int kNoSmallFilesystem = 99;

// Fills the root's file system but for `room` bytes, with one file.
void Fill(size_t room) {
    const std::filesystem::path filler = TestRoot() / "filler";
    std::filesystem::remove(filler);
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
    const std::vector<char> block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
    const auto size = std::filesystem::file_size(filler);
    std::filesystem::resize_file(filler, size > room ? size - room : 0);
}

struct Step {
    const char* what;
    size_t room;  // bytes left free before the call
    std::function<DWORD()> call;
    DWORD expected;
};

// On a file system that is full, the spooler's calls fail with ERROR_DISK_FULL, whether the
// registry or a spool file meets it. The root is a small file system of its own (tmpfs) in a
// mount namespace of a child process.
TEST(DiskFull, SpoolingOnAFullDiskFailsWithDiskFull) {
    HANDLE printer = nullptr;
    std::u16string name = u"Card Printer", document = u"Card";
    DOC_INFO_1W doc{document.data(), nullptr, nullptr};
    const std::string card(1 << 20, 'c');
    const auto startDoc = [&] {
        return StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) != 0 ? ERROR_SUCCESS
                                                                                 : GetLastError();
    };
    const auto write = [&](size_t size) {
        DWORD written = 0;
        return WritePrinter(printer, const_cast<char*>(card.data()), static_cast<DWORD>(size),
                            &written)
                   ? ERROR_SUCCESS
                   : GetLastError();
    };
    const auto endDoc = [&] { return EndDocPrinter(printer) ? ERROR_SUCCESS : GetLastError(); };
    const Step steps[] = {
        {"a job starts", 256 << 10, startDoc, ERROR_SUCCESS},
        {"a few bytes fit", 256 << 10, [&] { return write(16); }, ERROR_SUCCESS},
        {"the job ends on a full disk", 0, endDoc, ERROR_DISK_FULL},
        {"no job starts on a full disk", 0, startDoc, ERROR_DISK_FULL},
        {"a job starts again", 256 << 10, startDoc, ERROR_SUCCESS},
        {"a card does not fit", 64 << 10, [&] { return write(card.size()); }, ERROR_DISK_FULL},
    };

    int results[2];
    ASSERT_EQ(pipe(results), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", TestRoot().c_str(), "tmpfs", 0, "size=2m,mode=0700") != 0) {
            _exit(kNoSmallFilesystem);
        }
        InstallPrinter(name, u"FILE:");
        if (!OpenPrinterW(name.data(), &printer, nullptr))
            _exit(1);
        for (const Step& step : steps) {
            Fill(step.room);
            const DWORD met = step.call();
            (void)!::write(results[1], &met, sizeof met);
        }
        _exit(0);
    }
    close(results[1]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoSmallFilesystem)
        GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    for (const Step& step : steps) {
        DWORD met = 0xFFFFFFFF;
        ASSERT_EQ(read(results[0], &met, sizeof met), static_cast<ssize_t>(sizeof met));
        EXPECT_EQ(met, step.expected) << step.what;
    }
    close(results[0]);
}

}  // namespace
