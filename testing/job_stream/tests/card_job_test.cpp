// Card jobs written by hand after the frame's description, read back: sides, commands,
// tracks, sizes and panels, and the errors of jobs that break the frame.
#include "card_job.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using job_stream::CardJob;
using job_stream::ReadCardJob;

const std::string kEnqRun(64, '\x05');

CardJob Read(const std::string& job) {
    return ReadCardJob(std::span(reinterpret_cast<const uint8_t*>(job.data()), job.size()));
}

TEST(CardJob, ATwoSidedJobReadsIntoItsSidesPanelsAndTracks) {
    const std::string frontK = "\x1C\x03K:\x01"s;  // panel bytes that look like frame bytes
    const std::string job =
        kEnqRun + "\x01,NOC1,VER2.0.25.0,LAN,MAG1,MPC5,BPI75,%A,B?,MAG2,;12=34?,KEE,RT2," +
        "SZB2,SZK5\x1C" + "yy\x1C" + "B:" + frontK + "\x1C" + "K:\x03" + kEnqRun +
        "\x01,NOC1,KEE,SZK0\x1C\x1CK:\x03";

    const CardJob read = Read(job);

    ASSERT_EQ(read.sides.size(), 2u);
    const auto& front = read.sides[0];
    EXPECT_EQ(front.enqCount, 64u);
    EXPECT_TRUE(front.emptyFirstField);
    EXPECT_TRUE(front.image);
    EXPECT_EQ(front.commands,
              (std::vector<std::string>{"NOC1", "VER2.0.25.0", "LAN", "KEE", "RT2"}));
    EXPECT_EQ(front.Value("NOC"), "1");
    EXPECT_EQ(front.Value("LAN"), "");
    EXPECT_FALSE(front.Value("TDT"));
    ASSERT_EQ(front.tracks.size(), 2u);
    EXPECT_EQ(front.tracks[0].track, 1);
    EXPECT_EQ(front.tracks[0].options, (std::vector<std::string>{"MPC5", "BPI75"}));
    EXPECT_EQ(front.tracks[0].data, "%A,B?");
    EXPECT_EQ(front.tracks[1].data, ";12=34?");
    ASSERT_EQ(front.sizes.size(), 2u);
    EXPECT_EQ(front.sizes[1].channel, 'K');
    ASSERT_EQ(front.panels.size(), 2u);
    EXPECT_EQ(std::string(front.panels[0].bytes.begin(), front.panels[0].bytes.end()), "yy");
    EXPECT_EQ(std::string(front.panels[1].bytes.begin(), front.panels[1].bytes.end()), frontK);

    const auto& back = read.sides[1];
    ASSERT_EQ(back.panels.size(), 1u);
    EXPECT_TRUE(back.panels[0].bytes.empty());
}

TEST(CardJob, SidesWithoutPanels) {
    const CardJob encodeOnly = Read(kEnqRun + "\x01,NOC0,BBB1,MAG2,;1?,KGE2\x1C\x03");
    EXPECT_FALSE(encodeOnly.sides[0].image);
    EXPECT_EQ(encodeOnly.sides[0].commands.back(), "KGE2");

    const CardJob noPanels = Read("\x01NOC1,KGE2,ICC0,\x1C\x03");
    EXPECT_TRUE(noPanels.sides[0].image);
    EXPECT_FALSE(noPanels.sides[0].emptyFirstField);
    EXPECT_TRUE(noPanels.sides[0].sizes.empty());
}

TEST(CardJob, JobsThatBreakTheFrameAreRefusedWithWhere) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "no card side at byte 0"},
        {"\x05\x05", "expected SOH at byte 2"},
        {"\x01,NOC1,", "header without FS at byte 2"},
        {"\x01,SZK4\x1C"
         "abc",
         "panel shorter than its size at byte 7"},
        {"\x01,SZK1\x1C"
         "aXK:\x03",
         "expected FS after a panel at byte 8"},
        {"\x01,SZK1\x1C"
         "a\x1C"
         "B:\x03",
         "expected the panel's label at byte 9"},
        {"\x01,SZK1\x1C"
         "a\x1C"
         "K:",
         "expected ETX at byte 11"},
        {"\x01,SZK99999999999\x1C", "panel size too large at byte 2"},
        {"\x01,MAG1,abc\x1C\x03", "magnetic track without its comma at byte 7"},
        {"\x01,KEE,\x1C\x03junk", "expected SOH at byte 12"},
    };
    for (const auto& [job, error] : cases) {
        SCOPED_TRACE(job);
        try {
            Read(job);
            ADD_FAILURE() << "read";
        } catch (const job_stream::JobStreamError& e) {
            EXPECT_EQ(std::string(e.what()), error);
        }
    }
}

}  // namespace
