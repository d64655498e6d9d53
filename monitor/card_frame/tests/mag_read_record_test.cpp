// The magnetic read record: its big-endian values and the track data at their offsets, and
// the records that are refused.
#include "mag_read_record.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

void PutBigEndian(std::vector<uint8_t>& record, size_t offset, uint32_t value) {
    record[offset] = static_cast<uint8_t>(value >> 24);
    record[offset + 1] = static_cast<uint8_t>(value >> 16);
    record[offset + 2] = static_cast<uint8_t>(value >> 8);
    record[offset + 3] = static_cast<uint8_t>(value);
}

std::vector<uint8_t> Record(int32_t length1, int32_t length2, int32_t length3) {
    std::vector<uint8_t> record(548);
    PutBigEndian(record, 0, 0x20510000);
    PutBigEndian(record, 4, 548);
    PutBigEndian(record, 8, 1);
    PutBigEndian(record, 12, 0);
    PutBigEndian(record, 16, 1);
    PutBigEndian(record, 20, static_cast<uint32_t>(length1));
    PutBigEndian(record, 24, static_cast<uint32_t>(length2));
    PutBigEndian(record, 28, static_cast<uint32_t>(length3));
    for (size_t i = 0; i < 172; ++i) {
        record[32 + i] = 'a';
        record[204 + i] = 'b';
        record[376 + i] = 'c';
    }
    return record;
}

TEST(MagReadRecord, TracksAreReadFromTheirOffsets) {
    const std::vector<uint8_t> record = Record(3, 0, 172);
    const auto tracks = card_frame::MagReadTracks(record);  // views into the record
    ASSERT_TRUE(tracks);
    EXPECT_TRUE((*tracks)[0].read);
    EXPECT_EQ((*tracks)[0].data, "aaa");
    EXPECT_FALSE((*tracks)[1].read);
    EXPECT_EQ((*tracks)[1].data, "");
    EXPECT_TRUE((*tracks)[2].read);
    EXPECT_EQ((*tracks)[2].data, std::string(172, 'c'));
}

TEST(MagReadRecord, DamagedRecordsAreRefused) {
    std::vector<uint8_t> wrongTag = Record(1, 1, 1);
    wrongTag[0] = 0x21;
    std::vector<uint8_t> wrongLength = Record(1, 1, 1);
    PutBigEndian(wrongLength, 4, 547);
    std::vector<uint8_t> shortRecord = Record(1, 1, 1);
    shortRecord.pop_back();
    for (const std::vector<uint8_t>& record :
         {wrongTag, wrongLength, shortRecord, Record(173, 0, 0), Record(0, -1, 0)}) {
        EXPECT_FALSE(card_frame::MagReadTracks(record));
    }
}

}  // namespace
