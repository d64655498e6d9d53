// Reverse-transfer jobs that break their frame: each is refused with an error naming where.
#include "tarvo_job.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

void PutU32(Bytes& bytes, size_t at, uint32_t value) {
    std::memcpy(&bytes[at], &value, 4);
}

// A blank single-sided card: header, record, one K panel of zeros and a white preview.
Bytes BlankCard() {
    Bytes job(64 + 572 + 687904 + 69856, 0);
    std::memcpy(job.data(), "5E1VAN00", 8);
    PutU32(job, 8, static_cast<uint32_t>(job.size()));
    PutU32(job, 12, 3);
    PutU32(job, 16, 0x88);
    PutU32(job, 20, 0x00060006);
    std::fill(job.end() - 69856, job.end(), 0xFF);
    return job;
}

TEST(TarvoJobReader, ReadsABlankCard) {
    const auto job = job_stream::ReadTarvoJob(BlankCard());
    ASSERT_EQ(job.sides.size(), 1u);
    ASSERT_EQ(job.sides[0].panels.size(), 1u);
    EXPECT_EQ(job.sides[0].panels[0].channel, 'K');
    EXPECT_EQ(job.sides[0].preview, std::vector<uint8_t>(236 * 148 * 3, 255));
}

TEST(TarvoJobReader, RefusesJobsThatBreakTheirFrame) {
    struct Case {
        const char* name;
        void (*spoil)(Bytes&);
        size_t offset;
    };
    const Case cases[] = {
        {"signature", [](Bytes& b) { b[0] = 'X'; }, 0},
        {"command", [](Bytes& b) { PutU32(b, 12, 8); }, 12},
        {"version", [](Bytes& b) { PutU32(b, 20, 0x00050005); }, 20},
        {"declared length", [](Bytes& b) { PutU32(b, 8, 1000); }, 8},
        {"unknown flag", [](Bytes& b) { PutU32(b, 16, 0x88 | 0x20); }, 16},
        {"print flag missing", [](Bytes& b) { PutU32(b, 16, 0x8); }, 16},
        {"cut short",
         [](Bytes& b) {
             b.resize(b.size() - 10);
             PutU32(b, 8, static_cast<uint32_t>(b.size()));
         },
         64 + 572 + 687904},
        {"two sides declared, one sent", [](Bytes& b) { PutU32(b, 16, 0x8088 | 0x800); },
         64 + 572 + 687904 + 69856},
        {"track block cut",
         [](Bytes& b) {
             b.resize(64 + 572 + 100);
             PutU32(b, 8, static_cast<uint32_t>(b.size()));
             PutU32(b, 16, 0x10000);
         },
         64 + 572},
    };
    for (const Case& c : cases) {
        Bytes job = BlankCard();
        c.spoil(job);
        try {
            job_stream::ReadTarvoJob(job);
            ADD_FAILURE() << c.name << " was read";
        } catch (const job_stream::JobStreamError& error) {
            EXPECT_EQ(error.Offset(), c.offset) << c.name << ": " << error.what();
        }
    }
}

}  // namespace
