#include "devmode_convert.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "devmode_bytes.h"
#include "devmode_defaults.h"

namespace {

constexpr size_t kHeaderStart = 64;  // dmSpecVersion .. dmDriverExtra
constexpr size_t kHeaderEnd = 72;

DriverDevmode Defaults(const char16_t* name) {
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, name);
    return devmode;
}

// A source with every public and private byte distinct from a fresh target's.
std::vector<uint8_t> PatternedSource(uint16_t publicSize, uint16_t specVersion,
                                     uint16_t privateSize) {
    std::vector<uint8_t> bytes(size_t{publicSize} + privateSize);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i % 251 + 1);
    }
    WriteValue(bytes.data(), 64, 2, specVersion);
    WriteValue(bytes.data(), 66, 2, 0x777);
    WriteValue(bytes.data(), 68, 2, publicSize);
    WriteValue(bytes.data(), 70, 2, privateSize);
    return bytes;
}

std::vector<uint8_t> EmptyTarget(uint16_t publicSize, uint16_t driverVersion, uint16_t privateSize,
                                 size_t bufferBytes) {
    std::vector<uint8_t> bytes(bufferBytes, 0xEE);
    WriteValue(bytes.data(), 64, 2, 0);
    WriteValue(bytes.data(), 66, 2, driverVersion);
    WriteValue(bytes.data(), 68, 2, publicSize);
    WriteValue(bytes.data(), 70, 2, privateSize);
    return bytes;
}

TEST(ConvertDevmodeVersion, CopiesTheCommonPartsIntoTheTargetsShape) {
    const struct {
        uint16_t sourceSize, sourceSpec, sourceExtra;
        uint16_t targetSize, targetExtra;
        uint16_t expectedSpec;
    } cases[] = {
        {220, 0x401, 3312, 188, 504, 0x320},  {188, 0x320, 0, 220, 3312, 0x401},
        {212, 0x400, 100, 220, 3312, 0x401},  {220, 0x401, 3316, 220, 3312, 0x401},
        {220, 0x401, 3312, 212, 3312, 0x400}, {200, 0x300, 50, 230, 60, 0x999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceSize << "+" << c.sourceExtra << " -> "
                                        << c.targetSize << "+" << c.targetExtra);
        const auto source = PatternedSource(c.sourceSize, c.sourceSpec, c.sourceExtra);
        auto target = EmptyTarget(c.targetSize, 0x350, c.targetExtra, 4000);
        WriteValue(target.data(), 64, 2, 0x999);
        const size_t publicBytes = std::min(c.sourceSize, c.targetSize);
        const size_t privateBytes = std::min(c.sourceExtra, c.targetExtra);

        EXPECT_EQ(
            ConvertDevmodeVersion(reinterpret_cast<const DEVMODEW*>(source.data()), source.size(),
                                  reinterpret_cast<DEVMODEW*>(target.data()), target.size()),
            static_cast<int>(publicBytes + privateBytes));
        EXPECT_EQ(ReadUnsigned(target.data(), 64, 2), c.expectedSpec);
        EXPECT_EQ(ReadUnsigned(target.data(), 66, 2), 0x350u);
        EXPECT_EQ(ReadUnsigned(target.data(), 68, 2), c.targetSize);
        EXPECT_EQ(ReadUnsigned(target.data(), 70, 2), c.targetExtra);
        for (size_t i = 0; i < c.targetSize; ++i) {
            if (i >= kHeaderStart && i < kHeaderEnd) {
                continue;
            }
            const uint8_t expected = i < publicBytes ? source[i] : 0xEE;
            ASSERT_EQ(target[i], expected) << "public byte " << i;
        }
        for (size_t i = 0; i < c.targetExtra; ++i) {
            const uint8_t expected = i < privateBytes ? source[c.sourceSize + i] : 0xEE;
            ASSERT_EQ(target[c.targetSize + i], expected) << "private byte " << i;
        }
    }
}

TEST(ConvertDevmodeVersion, RefusesMissingDevmodesAndUnknownSizesWithoutSpecVersion) {
    const auto good = PatternedSource(220, 0x401, 0);
    const auto oddSource = PatternedSource(200, 0, 0);
    auto target = EmptyTarget(220, 0x400, 3312, 3532);
    auto oddTarget = EmptyTarget(200, 0x400, 0, 3532);
    auto* targetDevmode = reinterpret_cast<DEVMODEW*>(target.data());
    const auto* goodDevmode = reinterpret_cast<const DEVMODEW*>(good.data());

    EXPECT_EQ(ConvertDevmodeVersion(nullptr, 0, targetDevmode, target.size()), -1);
    EXPECT_EQ(ConvertDevmodeVersion(goodDevmode, good.size(), nullptr, 0), -1);
    EXPECT_EQ(ConvertDevmodeVersion(reinterpret_cast<const DEVMODEW*>(oddSource.data()),
                                    oddSource.size(), targetDevmode, target.size()),
              -1);
    EXPECT_EQ(
        ConvertDevmodeVersion(goodDevmode, good.size(),
                              reinterpret_cast<DEVMODEW*>(oddTarget.data()), oddTarget.size()),
        -1);
    EXPECT_EQ(ConvertDevmodeVersion(goodDevmode, good.size(), targetDevmode, 3000), -1)
        << "target larger than its buffer";
}

TEST(CopyDevmodeOut, WithoutCallerCopiesTheWholeDevmode) {
    const DriverDevmode devmode = Defaults(u"Corvanta Tarvo (V2)");
    DriverDevmode out;
    std::memset(&out, 0xEE, sizeof(out));
    ASSERT_TRUE(CopyDevmodeOut(devmode, nullptr, 0, &out.dm, sizeof(out)));
    EXPECT_EQ(std::memcmp(&out, &devmode, sizeof(out)), 0);
    EXPECT_FALSE(CopyDevmodeOut(devmode, nullptr, 0, &out.dm, 3531));
    EXPECT_FALSE(CopyDevmodeOut(devmode, nullptr, 0, nullptr, 0));
}

TEST(CopyDevmodeOut, WritesInTheSmallerSizesOfCallerAndDevmode) {
    const struct {
        uint16_t callerSize, callerSpec, callerDriverVersion, callerExtra;
        uint16_t expectedSize, expectedSpec, expectedDriverVersion, expectedExtra;
    } cases[] = {
        {188, 0x320, 0x350, 504, 188, 0x320, 0x350, 504},
        {220, 0x401, 0x500, 3316, 220, 0x401, 0x400, 3312},
        {212, 0x400, 0x123, 3400, 212, 0x400, 0x400, 3312},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.callerSize);
        const DriverDevmode devmode = Defaults(u"Corvanta Tarvo (V2)");
        auto caller = EmptyTarget(c.callerSize, c.callerDriverVersion, c.callerExtra, 4000);
        WriteValue(caller.data(), 64, 2, c.callerSpec);
        std::vector<uint8_t> out(4000, 0xEE);

        ASSERT_TRUE(CopyDevmodeOut(devmode, reinterpret_cast<const DEVMODEW*>(caller.data()),
                                   caller.size(), reinterpret_cast<DEVMODEW*>(out.data()),
                                   out.size()));
        EXPECT_EQ(ReadUnsigned(out.data(), 64, 2), c.expectedSpec);
        EXPECT_EQ(ReadUnsigned(out.data(), 66, 2), c.expectedDriverVersion);
        EXPECT_EQ(ReadUnsigned(out.data(), 68, 2), c.expectedSize);
        EXPECT_EQ(ReadUnsigned(out.data(), 70, 2), c.expectedExtra);
        const auto* own = reinterpret_cast<const uint8_t*>(&devmode);
        EXPECT_EQ(std::memcmp(out.data(), own, kHeaderStart), 0);
        EXPECT_EQ(std::memcmp(out.data() + c.expectedSize, own + kPrivateStart, c.expectedExtra),
                  0);
    }
}

}  // namespace
