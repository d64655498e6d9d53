#include "resources/dib_resource.h"

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "resource_bytes.h"
#include "test_resource_ids.h"

namespace {

using platform::resources::DibHeader;
using platform::resources::ParseDibResource;

std::vector<BYTE> Bytes(std::span<const BYTE> span) {
    return {span.begin(), span.end()};
}

TEST(DibResource, ReadsHeaderColourTableAndBits) {
    const auto bitmap = ParseDibResource(ResourceBytes(IDB_SAMPLE, RT_BITMAP));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->header.width, 4);
    EXPECT_EQ(bitmap->header.height, 2);
    EXPECT_EQ(bitmap->header.bitCount, 4);
    EXPECT_EQ(bitmap->info.size(), 40u + 3 * 4) << "three colours in use";
    EXPECT_EQ(Bytes(bitmap->colorTable),
              (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0}));
    EXPECT_EQ(Bytes(bitmap->bits), (std::vector<BYTE>{0x01, 0x21, 0, 0, 0x22, 0, 0, 0}));
}

TEST(DibResource, RejectsBitmapsThatDoNotFitTheirData) {
    const std::vector<BYTE> sample = Bytes(ResourceBytes(IDB_SAMPLE, RT_BITMAP));
    ASSERT_FALSE(sample.empty());
    const std::function<void(DibHeader&)> damages[] = {
        [](DibHeader& h) { h.planes = 2; },
        [](DibHeader& h) { h.bitCount = 3; },
        [](DibHeader& h) { h.width = 0; },
        [](DibHeader& h) { h.height = 0; },
        [](DibHeader& h) { h.width = 0x7FFFFFFF; },
        [](DibHeader& h) { h.height = INT32_MIN; },
        [](DibHeader& h) { h.colorsUsed = 0xFFFFFFFF; },
        [](DibHeader& h) { h.compression = 1; },  // run-length encoded
        [](DibHeader& h) { h.size = 12; },        // the old core header
        [](DibHeader& h) { h.size = 124; },       // a header larger than the data allows
    };
    for (size_t i = 0; i < std::size(damages); ++i) {
        std::vector<BYTE> bytes = sample;
        DibHeader header;
        std::memcpy(&header, bytes.data(), sizeof(header));
        damages[i](header);
        std::memcpy(bytes.data(), &header, sizeof(header));
        EXPECT_FALSE(ParseDibResource(bytes)) << "damage " << i;
    }
    EXPECT_FALSE(ParseDibResource(std::span(sample).first(sample.size() - 1)));
}

TEST(DibResource, TopDownBitmapsHaveANegativeHeight) {
    std::vector<BYTE> bytes = Bytes(ResourceBytes(IDB_SAMPLE, RT_BITMAP));
    const LONG topDown = -2;
    std::memcpy(bytes.data() + offsetof(DibHeader, height), &topDown, sizeof(topDown));
    const auto bitmap = ParseDibResource(bytes);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bits.size(), 8u);
}

}  // namespace
