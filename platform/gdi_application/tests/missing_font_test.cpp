// On a machine without a font file the text that needs it fails with a clear error: the call
// answers FALSE with ERROR_FILE_NOT_FOUND, and the debug output names the missing file.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

namespace {

constexpr int kCannotHideFonts = 100;

// In a child whose private mount hides the font folder: drawing italic text, the debug output
// and the error. The child's exit code is the number of checks that failed.
int DrawWithoutFonts() {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount("tmpfs", "/usr/share/fonts/truetype/dejavu", "tmpfs", 0, nullptr) != 0) {
        return kCannotHideFonts;
    }
    std::u16string debugOutput;
    platform::SetDebugOutputSink([&](const std::u16string& text) { debugOutput += text; });
    const HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, CreateBitmap(200, 50, 1, 32, nullptr));
    SelectObject(dc, CreateFontW(-20, 0, 0, 0, FW_NORMAL, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0,
                                 0, u"Arial"));
    const BOOL drawn = TextOutW(dc, 5, 5, u"Card", 4);
    const DWORD error = GetLastError();
    return (drawn != FALSE) + (error != ERROR_FILE_NOT_FOUND) +
           (debugOutput.find(u"DejaVuSans-Oblique.ttf") == std::u16string::npos);
}

TEST(MissingFont, TextFailsWithFileNotFoundAndNamesTheFile) {
    if (getuid() != 0)
        GTEST_SKIP() << "hiding the font folder needs root";
    const pid_t child = fork();
    if (child == 0)
        _exit(DrawWithoutFonts());
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
    if (WEXITSTATUS(status) == kCannotHideFonts)
        GTEST_SKIP() << "no private mount here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
