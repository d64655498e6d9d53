// DrvConvertDevMode, called as the spooler calls it: through the export of cvaui.so.
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "devmode_bytes.h"
#include "devmode_defaults.h"
#include "installed_cvaui.h"
#include "test_printer.h"

namespace {

using ::testing::IsEmpty;
using ConvertEntry = BOOL (*)(LPWSTR, PDEVMODEW, PDEVMODEW, PLONG, DWORD);

class DrvConvertDevModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});  // installing waits 10 seconds
        library_ = LoadInstalledCvaui();
        ASSERT_NE(library_, nullptr);
        convert_ = CvauiExport<std::remove_pointer_t<ConvertEntry>>(library_, "DrvConvertDevMode");
        ASSERT_NE(convert_, nullptr);
        BuildDefaultDevmode(in_, u"Corvanta Tarvo (V2)");
        in_.priv.sharpness = -2;
    }
    void TearDown() override {
        if (library_ != nullptr) {
            FreeLibrary(library_);
        }
    }

    BOOL Convert(std::vector<uint8_t>* out, LONG* size, DWORD mode,
                 std::u16string printerName = u"") {
        SetLastError(ERROR_SUCCESS);
        auto* outDevmode = out != nullptr ? reinterpret_cast<PDEVMODEW>(out->data()) : nullptr;
        return convert_(printerName.data(), &in_.dm, outDevmode, size, mode);
    }

    HMODULE library_ = nullptr;
    ConvertEntry convert_ = nullptr;
    DriverDevmode in_;
};

std::vector<uint8_t> OutBuffer(size_t bytes, uint16_t publicSize, uint16_t privateSize) {
    std::vector<uint8_t> out(bytes, 0);
    WriteValue(out.data(), 64, 2, 0x401);
    WriteValue(out.data(), 68, 2, publicSize);
    WriteValue(out.data(), 70, 2, privateSize);
    return out;
}

TEST_F(DrvConvertDevModeTest, NeedsTheSizeAndAKnownMode) {
    std::vector<uint8_t> out(3532);
    EXPECT_FALSE(Convert(&out, nullptr, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    LONG size = 3532;
    EXPECT_FALSE(Convert(&out, &size, 3));
}

TEST_F(DrvConvertDevModeTest, ConvertModeNeedsAnOutputThatFitsItsStatedSize) {
    const struct {
        const char* label;
        LONG size;
        bool withOut;
        bool converts;
    } cases[] = {
        {"no output", 3532, false, false},
        {"negative size", -1, true, false},
        {"smaller than the output's own sizes", 691, true, false},
        {"exactly the output's sizes", 692, true, true},
        {"larger", 5000, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto out = OutBuffer(5000, 188, 504);
        LONG size = c.size;
        const BOOL converted = Convert(c.withOut ? &out : nullptr, &size, 1);
        EXPECT_EQ(converted, c.converts ? TRUE : FALSE);
        if (c.converts) {
            EXPECT_EQ(size, 692);
            EXPECT_EQ(ReadUnsigned(out.data(), 64, 2), 0x320u);
            EXPECT_EQ(std::memcmp(out.data() + 188, &in_.priv, 504), 0);
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
    }
}

// A DEVMODE must hold its header, up to and including dmDriverExtra (72 bytes): one whose dmSize
// is smaller is refused as input and as output, and nothing larger than the output is reported.
TEST_F(DrvConvertDevModeTest, DevmodesShorterThanTheirHeaderAreRefused) {
    const struct {
        const char* label;
        uint16_t inSize;
        uint16_t outSize;
        bool converts;
    } cases[] = {
        {"an output of 10 bytes", 220, 10, false},
        {"an output of 71 bytes", 220, 71, false},
        {"an input of 60 bytes", 60, 220, false},
        {"an output of the header alone", 220, 72, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        in_.dm.dmSize = c.inSize;
        auto out = OutBuffer(200, c.outSize, 0);
        const auto before = out;
        LONG size = 200;
        EXPECT_EQ(Convert(&out, &size, 1), c.converts ? TRUE : FALSE);
        if (c.converts) {
            EXPECT_EQ(size, 72);
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
            EXPECT_EQ(size, 200);
            EXPECT_EQ(out, before);
        }
    }
}

TEST_F(DrvConvertDevModeTest, Mode351Writes692Bytes) {
    LONG size = 691;
    auto small = OutBuffer(691, 0, 0);
    EXPECT_FALSE(Convert(&small, &size, 2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, 692);
    size = 5000;
    EXPECT_FALSE(Convert(nullptr, &size, 2));
    EXPECT_EQ(size, 692);

    auto out = OutBuffer(692, 0, 0);
    size = 692;
    ASSERT_TRUE(Convert(&out, &size, 2));
    EXPECT_EQ(size, 692);
    EXPECT_EQ(ReadUnsigned(out.data(), 64, 2), 0x320u);
    EXPECT_EQ(ReadUnsigned(out.data(), 66, 2), 0x350u);
    EXPECT_EQ(ReadUnsigned(out.data(), 68, 2), 188u);
    EXPECT_EQ(ReadUnsigned(out.data(), 70, 2), 504u);
    EXPECT_EQ(std::memcmp(out.data(), &in_, 64), 0);
    EXPECT_EQ(std::memcmp(out.data() + 188, &in_.priv, 504), 0);
}

TEST_F(DrvConvertDevModeTest, DriverDefaultModeBuildsTheInstalledDriversDefaults) {
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallTestPrinter(
        DriverPrinterSetup(u"Badge Printer", u"Corvanta Tarvo (V2)")));
    LONG size = 3000;
    std::vector<uint8_t> out(3532, 0xEE);
    EXPECT_FALSE(Convert(&out, &size, 4, u"Badge Printer"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, 3532);

    size = 3532;
    ASSERT_TRUE(Convert(&out, &size, 4, u"Badge Printer"));
    EXPECT_EQ(size, 3532);
    DriverDevmode expected;
    BuildDefaultDevmode(expected, u"Corvanta Tarvo (V2)");
    DevmodeBytes written;
    std::memcpy(written.data(), out.data(), written.size());
    EXPECT_THAT(DifferingOffsets(written, BytesOf(expected)), IsEmpty());

    EXPECT_FALSE(Convert(&out, &size, 4, u"No Such Printer"));
}

}  // namespace
