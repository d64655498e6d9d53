// The monitor's packets in the card-printer frame, byte for byte.
#include "card_command_frame.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(CardCommandFrame, RequestPacketsCarryTheWordAndItsValue) {
    using namespace card_frame::words;
    const std::pair<std::string, std::string> cases[] = {
        {card_frame::RequestPacket(kFullStatus), "\x01,REQ,INF,\x1C\x03"},
        {card_frame::RequestPacket(kShortStatus), "\x01,REQ,GPS,\x1C\x03"},
        {card_frame::RequestPacket(kMagneticRead, "\x07"), "\x01,REQ,MSV\x07,\x1C\x03"},
        {card_frame::RequestPacket(kConfirm), "\x01,REQ,OKY,\x1C\x03"},
        {card_frame::RequestPacket(kCancel), "\x01,REQ,CAN,\x1C\x03"},
        {card_frame::RequestPacket(kApiSession, "OFF"), "\x01,REQ,ADVOFF,\x1C\x03"},
        {card_frame::RequestPacket(kErase, "1:2:3:4"), "\x01,REQ,ERASE1:2:3:4,\x1C\x03"},
    };
    for (const auto& [packet, expected] : cases) {
        EXPECT_EQ(packet, expected);
    }
}

TEST(CardCommandFrame, AZeroMaskEndsTheSentPacket) {
    const std::string packet = card_frame::RequestPacket(card_frame::words::kMagneticRead, "\0"s);
    EXPECT_EQ(card_frame::SentPart(packet), "\x01,REQ,MSV");
}

TEST(CardCommandFrame, ReportQueriesHaveEightEnqAndTheFirstFieldOnlyOverTcp) {
    EXPECT_EQ(card_frame::ReportQueryPacket(3, card_frame::ReportTransport::Network),
              std::string(8, '\x05') + "\x01,QPR3,\x1C\x03");
    EXPECT_EQ(card_frame::ReportQueryPacket(12, card_frame::ReportTransport::Local),
              std::string(8, '\x05') + "\x01QPR12,\x1C\x03");
}

TEST(CardCommandFrame, TheGeneralCommandBufferSendsItsPreambleAndPacket) {
    const std::string buffer = card_frame::GeneralCommandBuffer(card_frame::words::kEject);
    ASSERT_EQ(buffer.size(), 260u);
    EXPECT_EQ(card_frame::SentPart(buffer), std::string(64, '\x05') + "\x01,REQ,EJT,\x1C\x03");

    // 74 bytes of frame around the value, and a zero byte after it.
    EXPECT_EQ(card_frame::GeneralCommandBuffer("X", std::string(185, 'v')).size(), 260u);
    EXPECT_EQ(card_frame::GeneralCommandBuffer("X", std::string(186, 'v')), "");
}

}  // namespace
