// The Tarvo packet header: its fields at their offsets, and payloads whose total length does not
// fit the header's 32-bit field refused.
#include "tarvo_packet.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

uint32_t WordAt(const TarvoPacketHeader& header, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&header) + offset, sizeof(value));
    return value;
}

TEST(TarvoPacketHeader, TotalLengthCountsTheHeaderAndFitsItsField) {
    struct Case {
        size_t payload;
        bool made;
        uint32_t totalLength;
    };
    const Case cases[] = {
        {0, true, 64},
        {17, true, 81},
        {0xFFFFFFFFu - 64, true, 0xFFFFFFFFu},
        {0xFFFFFFFFu - 63, false, 0},
        {size_t{1} << 40, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto header = MakeTarvoPacketHeader(TarvoCommand::WatermarkImage, 3, c.payload);
        ASSERT_EQ(header.has_value(), c.made);
        if (!header)
            continue;
        EXPECT_EQ(std::memcmp(header->signature, "5E1VAN00", 8), 0);
        EXPECT_EQ(WordAt(*header, 8), c.totalLength);
        EXPECT_EQ(WordAt(*header, 12), 8u);
        EXPECT_EQ(WordAt(*header, 16), 3u);
        EXPECT_EQ(WordAt(*header, 20), 0x00060006u);
    }
}

}  // namespace
