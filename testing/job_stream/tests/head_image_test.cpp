// The unpacker against the bit positions of the two heads, set by hand, and panel images.
#include "head_image.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "temp_root.h"

namespace {

using job_stream::HeadLayout;

struct BitCase {
    const char* name;
    HeadLayout layout;
    size_t byte;
    uint8_t mask;
    int position;
};

TEST(HeadImage, EachPackedBitLandsOnItsHeadPosition) {
    const BitCase cases[] = {
        {"672 reversed: byte 2 mask 0x80 is position 16", HeadLayout::Head672BitsReversed, 2, 0x80,
         16},
        {"672 reversed: byte 0 mask 0x80 is position 0", HeadLayout::Head672BitsReversed, 0, 0x80,
         0},
        {"672 swapped: byte 3 mask 0x01 is position 0", HeadLayout::Head672BytesSwapped, 3, 0x01,
         0},
        {"672 swapped: byte 80 mask 0x80 is position 671", HeadLayout::Head672BytesSwapped, 80,
         0x80, 671},
        {"768 reversed: byte 27 mask 0x02 is position 15", HeadLayout::Head768BitsReversed, 27,
         0x02, 15},
        {"768 reversed: byte 92 mask 0x40 is position 656", HeadLayout::Head768BitsReversed, 92,
         0x40, 656},
        {"768 reversed: byte 95 mask 0x01 is position 671", HeadLayout::Head768BitsReversed, 95,
         0x01, 671},
        {"768 swapped: byte 27 mask 0x01 is position 0", HeadLayout::Head768BytesSwapped, 27, 0x01,
         0},
        {"768 swapped: byte 3 mask 0x02 is position 288", HeadLayout::Head768BytesSwapped, 3, 0x02,
         288},
    };
    for (const BitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> line(job_stream::PackedLineBytes(1, c.layout), 0);
        line[c.byte] = c.mask;
        const auto values = job_stream::UnpackLine(line, 1, c.layout);
        for (int position = 0; position < job_stream::kHeadPositions; ++position) {
            EXPECT_EQ(values[position], position == c.position ? 1 : 0) << position;
        }
    }
}

TEST(HeadImage, ColourPlanesCarryTheBitsOfEachValue) {
    const auto layout = HeadLayout::Head672BitsReversed;
    std::vector<uint8_t> line(job_stream::PackedLineBytes(6, layout), 0);
    line[0 * 84] |= 0x80;      // plane 0, position 0
    line[2 * 84] |= 0x80;      // plane 2, position 0
    line[5 * 84 + 1] |= 0x80;  // plane 5, position 8
    const auto values = job_stream::UnpackLine(line, 6, layout);
    EXPECT_EQ(values[0], 0b101);
    EXPECT_EQ(values[8], 0b100000);
}

TEST(HeadImage, PanelsUnpackIntoWholeLinesAndSaveAsPictures) {
    job_stream::Panel panel{'K', std::vector<uint8_t>(3 * 96, 0)};
    panel.bytes[96 + 27] = 0x02;
    const auto image = job_stream::UnpackPanel(panel, HeadLayout::Head768BitsReversed);
    EXPECT_EQ(image.lines, 3);
    EXPECT_EQ(image.At(15, 1), 1);
    EXPECT_EQ(image.At(15, 0), 0);
    const auto path = testing_support::TestRoot() / "k.png";
    EXPECT_TRUE(job_stream::SavePng(image, path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);

    panel.bytes.pop_back();
    EXPECT_THROW(job_stream::UnpackPanel(panel, HeadLayout::Head768BitsReversed),
                 job_stream::JobStreamError);
}

}  // namespace
