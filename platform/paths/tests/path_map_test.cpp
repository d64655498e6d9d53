#include <fstream>

#include <gtest/gtest.h>

#include <platform_extensions.h>

#include "temp_root.h"

namespace fs = std::filesystem;

namespace {

TEST(PathMap, DrivesLieUnderTheRootAndZIsTheHost) {
    const fs::path root = testing_support::TestRoot();
    EXPECT_EQ(platform::RootDirectory(), root);
    EXPECT_EQ(*platform::HostPath(u"C:\\Windows\\system32"), root / "c/Windows/system32");
    EXPECT_EQ(*platform::HostPath(u"d:/data/x.bin"), root / "d/data/x.bin");
    EXPECT_EQ(*platform::HostPath(u"\\spool\\file"), root / "c/spool/file");
    EXPECT_EQ(*platform::HostPath(u"Z:\\tmp\\x"), fs::path("/tmp/x"));
    EXPECT_FALSE(platform::HostPath(u"\\\\server\\share\\file"));
    EXPECT_FALSE(platform::HostPath(u""));
}

TEST(PathMap, FindsExistingEntriesIgnoringCase) {
    const fs::path root = testing_support::TestRoot();
    fs::create_directories(root / "c/Windows/System32/spool/drivers/x64/3");
    std::ofstream(root / "c/Windows/System32/spool/drivers/x64/3/cvamENG.so") << "x";
    EXPECT_EQ(*platform::HostPath(u"C:\\WINDOWS\\system32\\SPOOL\\drivers\\X64\\3\\CVAMeng.so"),
              root / "c/Windows/System32/spool/drivers/x64/3/cvamENG.so");
    EXPECT_EQ(*platform::HostPath(u"C:\\windows\\new\\File.txt"), root / "c/Windows/new/File.txt");
}

TEST(PathMap, DotDotNeverLeavesTheDrive) {
    const fs::path root = testing_support::TestRoot();
    EXPECT_EQ(*platform::HostPath(u"C:\\a\\..\\..\\..\\etc\\passwd"), root / "c/etc/passwd");
    EXPECT_EQ(*platform::HostPath(u"C:\\a\\.\\b\\..\\c"), root / "c/a/c");
}

TEST(PathMap, WindowsPathsOfHostPaths) {
    const fs::path root = testing_support::TestRoot();
    EXPECT_EQ(platform::WindowsPath(root / "c/Windows/x.dll"), u"C:\\Windows\\x.dll");
    EXPECT_EQ(platform::WindowsPath(root / "c"), u"C:\\");
    EXPECT_EQ(platform::WindowsPath("/usr/bin/mstsc.exe"), u"Z:\\usr\\bin\\mstsc.exe");
    EXPECT_EQ(*platform::HostPath(platform::WindowsPath("/usr/bin")), fs::path("/usr/bin"));
}

}  // namespace
