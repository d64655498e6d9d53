// ShellExecuteW and HtmlHelpW hand their target to the desktop's opener as one argument: the
// recorder of the test controls sees the vector; a stand-in opener on PATH shows the real start.
#include <htmlhelp.h>
#include <shellapi.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "temp_root.h"

namespace fs = std::filesystem;

namespace {

using Arguments = std::vector<std::string>;

// Replaces the desktop opener with a recorder of argument vectors and lays out an installed
// program's folder under the test root, where the tests expect "C:\" names to map to "c/".
class DesktopOpener : public ::testing::Test {
protected:
    void SetUp() override {
        platform::shell::SetDesktopOpener([this](const Arguments& arguments) {
            started.push_back(arguments);
            // false stands for an opener that couldn't start, which both functions answer as a
            // failure.
            return openerStarts;
        });
        fs::create_directories(Host("c/Program Files/Cards"));
        std::ofstream(Host("c/Program Files/Cards/OPeng.chm")) << "help";
        std::ofstream(Host("c/Program Files/Cards/read me.txt")) << "text";
    }
    // Clears the recorder, which captures this, before the fixture goes away.
    void TearDown() override { platform::shell::SetDesktopOpener(nullptr); }

    static std::string Host(const std::string& path) {
        return (testing_support::TestRoot() / path).string();
    }

    std::vector<Arguments> started;
    bool openerStarts = true;
};

// The HINSTANCE answer as an integer, to compare against 32 and the SE_ERR codes.
INT_PTR Execute(LPCWSTR verb, LPCWSTR file, LPCWSTR directory = nullptr) {
    return reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, verb, file, nullptr, directory, SW_SHOWNORMAL));
}

TEST_F(DesktopOpener, ShellExecuteHandsAddressesAndFilesOverAsOneArgument) {
    const struct {
        LPCWSTR verb, file, directory;
        std::string target;
    } cases[] = {
        {u"open", u"https://help.example/Cards Web/", nullptr, "https://help.example/Cards Web/"},
        {nullptr, u"https://x.example/?a=1;touch /tmp/no&b=$(id)", nullptr,
         "https://x.example/?a=1;touch /tmp/no&b=$(id)"},
        {u"", u"mailto:service@example.com", nullptr, "mailto:service@example.com"},
        {u"Open", u"C:\\program files\\cards\\READ ME.TXT", nullptr,
         Host("c/Program Files/Cards/read me.txt")},
        {u"open", u"read me.txt", u"C:\\Program Files\\Cards",
         Host("c/Program Files/Cards/read me.txt")},
    };
    for (const auto& c : cases) {
        started.clear();
        // Each target reaches the opener unchanged as the one argument after "xdg-open". Addresses
        // keep their spaces and shell characters, and Windows paths, in any case or relative to a
        // directory, become the existing file's host path.
        EXPECT_GT(Execute(c.verb, c.file, c.directory), 32) << c.target;
        EXPECT_EQ(started, (std::vector<Arguments>{{"xdg-open", c.target}})) << c.target;
    }
}

TEST_F(DesktopOpener, ShellExecuteFailuresStartNothing) {
    const struct {
        LPCWSTR verb, file;
        INT_PTR answer;
        DWORD error;
    } cases[] = {
        {u"open", u"C:\\Program Files\\Cards\\missing.txt", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
        {u"open", u"", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
        {u"open", nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
        {u"print", u"https://x.example/", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
        {u"runas", u"C:\\Program Files\\Cards\\read me.txt", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(Execute(c.verb, c.file), c.answer);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // No failure reaches the opener.
    EXPECT_TRUE(started.empty());

    openerStarts = false;
    // When the opener fails to start, a good target is still answered with SE_ERR_NOASSOC.
    EXPECT_EQ(Execute(u"open", u"https://x.example/"), SE_ERR_NOASSOC);
}

TEST_F(DesktopOpener, HtmlHelpOpensAnInstalledHelpFileAndAnswersNullOtherwise) {
    // The topic argument here and the "::/card.htm>main" suffix in the next call are dropped. Both
    // calls open the same file, found whatever the case of its name.
    const HWND help = HtmlHelpW(GetDesktopWindow(), u"C:\\Program Files\\Cards\\OPeng.chm",
                                HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>(u"printer.htm"));
    EXPECT_NE(help, nullptr);
    EXPECT_TRUE(IsWindow(help));
    EXPECT_NE(HtmlHelpW(nullptr, u"C:\\Program Files\\Cards\\openg.CHM::/card.htm>main",
                        HH_DISPLAY_TOPIC, 0),
              nullptr);
    const Arguments opened{"xdg-open", Host("c/Program Files/Cards/OPeng.chm")};
    EXPECT_EQ(started, (std::vector<Arguments>{opened, opened}));

    started.clear();
    EXPECT_EQ(HtmlHelpW(nullptr, u"C:\\Program Files\\Cards\\OMeng.chm", HH_DISPLAY_TOPIC, 0),
              nullptr);
    // Any command other than HH_DISPLAY_TOPIC is answered with null.
    EXPECT_EQ(HtmlHelpW(nullptr, u"C:\\Program Files\\Cards\\OPeng.chm", 0x0012, 0), nullptr);
    EXPECT_EQ(HtmlHelpW(nullptr, nullptr, HH_DISPLAY_TOPIC, 0), nullptr);
    // A missing file, another command and a null name all start nothing.
    EXPECT_TRUE(started.empty());

    openerStarts = false;
    EXPECT_EQ(HtmlHelpW(nullptr, u"C:\\Program Files\\Cards\\OPeng.chm", HH_DISPLAY_TOPIC, 0),
              nullptr);
}

// The real start: an opener on PATH that writes the arguments it got, one a line.
TEST(DesktopOpenerStart, TheOpenerGetsTheTargetAsOneArgumentWithoutAShell) {
    const fs::path bin = testing_support::TestRoot() / "bin";
    const fs::path record = testing_support::TestRoot() / "opened.txt";
    fs::create_directories(bin);
    // The script writes its argument count and then each argument on a line to a .part file, then
    // renames it, so the test never reads a half-written record.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                           record.string() + ".part\"\nmv \"" + record.string() +
                                           ".part\" \"" + record.string() + "\"\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // Putting bin first on PATH makes this script the xdg-open that gets started.
    setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);

    // The address holds a space, a semicolon with a touch of a file next to the record, an
    // ampersand and "$(id)". A shell would split these or run the touch.
    const std::u16string address = u"https://x.example/a b?c=1;touch " +
                                   platform::Utf8ToUtf16(record.string()) + u".shell&d=$(id)";
    ASSERT_GT(Execute(u"open", address.c_str()), 32);
    // The opener runs apart from this process, so the test waits up to 1000 × 10 ms, about ten
    // seconds, for the record to appear.
    for (int i = 0; i < 1000 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream lines;
    lines << in.rdbuf();
    // A count of 1 followed by the address byte for byte.
    EXPECT_EQ(lines.str(), "1\n" + platform::Utf16ToUtf8(address) + "\n");
    // The absence of the .shell file shows the touch inside the address never ran.
    EXPECT_FALSE(fs::exists(record.string() + ".shell"));
}

}  // namespace
