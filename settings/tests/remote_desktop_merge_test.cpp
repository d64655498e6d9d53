// Runs as "mstsc.exe", the remote-desktop client's file name.
#include <string_view>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <windows.h>

#include "devmode_bytes.h"
#include "devmode_defaults.h"
#include "devmode_merge.h"

namespace {

TEST(MergeInRemoteDesktopClient, CardPaperCodesBecomeCustomSizes) {
    WCHAR program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    ASSERT_TRUE(platform::WideView(program).ends_with(u"\\mstsc.exe"));

    const struct {
        const char* label;
        const char16_t* name;
        SHORT callerPaper;
        SHORT expectedPaper, expectedWidth, expectedLength;
        bool custom;
    } cases[] = {
        {"Tarvo", u"Corvanta Tarvo (V2)", 261, 256, 562, 877, true},
        {"card printer", u"Corvanta Fessik (V2)", 258, 256, 540, 856, true},
        {"extended size", u"Corvanta Osprel Pro Wynmar (V2)", 300, 256, 540, 856, true},
        {"custom code stays", u"Corvanta Fessik (V2)", 256, 261, 400, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DriverDevmode content;
        BuildDefaultDevmode(content, c.name);
        content.dm.dmFields = DM_PAPERSIZE;
        content.dm.dmPaperSize = c.callerPaper;
        content.dm.dmPaperWidth = 400;
        content.dm.dmPaperLength = 500;
        const auto caller = CallerDevmode(content, 220, 0x401, 3312);
        DriverDevmode devmode;
        BuildDefaultDevmode(devmode, c.name);
        devmode.dm.dmFields |= DM_FORMNAME;

        ASSERT_TRUE(
            MergeDevmode(devmode, reinterpret_cast<const DEVMODEW*>(caller.data()), caller.size()));
        EXPECT_EQ(devmode.dm.dmPaperSize, c.expectedPaper);
        EXPECT_EQ(devmode.dm.dmPaperWidth, c.expectedWidth);
        EXPECT_EQ(devmode.dm.dmPaperLength, c.expectedLength);
        const DWORD expectedFields = c.custom ? DM_PAPERLENGTH | DM_PAPERWIDTH : DM_PAPERSIZE;
        EXPECT_EQ(
            devmode.dm.dmFields & (DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME),
            expectedFields);
    }
}

}  // namespace
