// DrvQueryJobAttributes through the export of the installed cvaui.
#include "drv_query_job_attributes.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "devmode_bytes.h"
#include "devmode_defaults.h"
#include "installed_cvaui.h"

namespace {

// The values of ATTRIBUTE_INFO_4 by offset; each lower level is a prefix of it.
struct Expected {
    size_t offset;
    size_t width;
    uint64_t value;
};

TEST(DrvQueryJobAttributes, FillsEachLevelWithItsOwnFieldsOnly) {
    const HMODULE cvaui = LoadInstalledCvaui();
    auto query = CvauiExport<decltype(DrvQueryJobAttributes)>(cvaui, "DrvQueryJobAttributes");
    ASSERT_NE(query, nullptr);
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
    devmode.dm.dmCopies = 3;
    devmode.dm.dmPrintQuality = 600;
    devmode.dm.dmYResolution = 1200;
    const Expected fields[] = {
        {0, 4, 1},  {4, 4, 1},    {8, 4, 1},     {12, 4, 0}, {16, 4, 0}, {20, 4, 3},   {24, 4, 999},
        {28, 4, 0}, {32, 2, 600}, {34, 2, 1200}, {36, 4, 2}, {40, 4, 1}, {48, 4, 100}, {52, 4, 100},
    };
    const size_t levelSizes[] = {0, 28, 32, 36, 56};
    for (DWORD level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        std::vector<uint8_t> info(64, 0xEE);
        ASSERT_TRUE(query(nullptr, &devmode.dm, level, info.data()));
        for (const Expected& field : fields) {
            const bool inLevel = field.offset < levelSizes[level];
            EXPECT_EQ(ReadUnsigned(info.data(), field.offset, field.width),
                      inLevel ? field.value : (field.width == 2 ? 0xEEEEu : 0xEEEEEEEEu))
                << "offset " << field.offset;
        }
        EXPECT_EQ(ReadUnsigned(info.data(), 44, 4), 0xEEEEEEEEu) << "booklet flags are not written";
    }
}

TEST(DrvQueryJobAttributes, RefusesOtherLevelsAndMissingRecords) {
    const HMODULE cvaui = LoadInstalledCvaui();
    auto query = CvauiExport<decltype(DrvQueryJobAttributes)>(cvaui, "DrvQueryJobAttributes");
    ASSERT_NE(query, nullptr);
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
    devmode.dm.dmCopies = 0;
    std::vector<uint8_t> info(64, 0xEE);
    ASSERT_TRUE(query(nullptr, &devmode.dm, 1, info.data()));
    EXPECT_EQ(ReadUnsigned(info.data(), 20, 4), 1u) << "at least one copy";

    const struct {
        DWORD level;
        DEVMODEW* devmode;
        LPBYTE output;
        DWORD error;
    } cases[] = {
        {0, &devmode.dm, info.data(), ERROR_INVALID_LEVEL},
        {5, &devmode.dm, info.data(), ERROR_INVALID_LEVEL},
        {1, nullptr, info.data(), ERROR_INVALID_PARAMETER},
        {1, &devmode.dm, nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(query(nullptr, c.devmode, c.level, c.output));
        EXPECT_EQ(GetLastError(), c.error);
    }
}

}  // namespace
