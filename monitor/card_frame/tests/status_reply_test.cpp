// The "STA$$" reply read into the status record: a full reply field by field, the per-field
// hook, cut texts, replies that end early or carry no tag, and garbage that must never be
// read past its end.
#include "status_reply.h"

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using card_frame::BaltremStatusRecord;

// Field values of a reply, numbered from 0; each is followed by ",".
std::string Reply(const std::vector<std::string>& fields, char lead = 0x06) {
    std::string reply{lead};
    reply += "STA$$";
    for (const std::string& field : fields) {
        reply += field + ",";
    }
    return reply;
}

std::vector<std::string> FullFields() {
    std::vector<std::string> fields(40);
    fields[0] = "12";
    fields[1] = "Baltrem Plus";
    fields[2] = "7";
    fields[3] = "SN0001";
    fields[4] = "PH0002";
    fields[5] = "X5";
    fields[6] = "B2.10-3";
    fields[7] = "3-4200";
    for (int field = 8; field <= 20; ++field) {
        fields[field] = std::to_string(100 + field);
    }
    fields[21] = "T21";
    fields[22] = "500";
    fields[23] = "123";
    fields[24] = "YMCKO";
    for (int field = 25; field <= 32; ++field) {
        fields[field] = std::to_string(200 + field);
    }
    fields[33] = "0";
    fields[34] = "34";
    fields[35] = "35";
    fields[36] = "36";
    fields[37] = "1";
    fields[38] = "0";
    fields[39] = "1";
    return fields;
}

TEST(StatusReply, AFullReplyFillsEverySlot) {
    BaltremStatusRecord record{};
    std::vector<std::pair<unsigned, std::string>> hooked;
    const auto hook = [&](unsigned field, std::string_view text, BaltremStatusRecord&) {
        hooked.emplace_back(field, std::string(text));
    };
    std::string reply = Reply(FullFields());
    reply.back() = 0x03;  // the last field ends with ETX

    ASSERT_TRUE(card_frame::ReadStatusReply(reply, record, hook));

    EXPECT_EQ(record.Present, 1u);
    EXPECT_EQ(record.Model, 12u);
    EXPECT_STREQ(record.ModelName, "Baltrem Plus");
    EXPECT_EQ(record.field2, 7u);
    EXPECT_STREQ(record.PrinterSerial, "SN0001");
    EXPECT_STREQ(record.PrintheadSerial, "PH0002");
    EXPECT_STREQ(record.field5, "X5");
    EXPECT_EQ(std::u16string(record.FirmwareVersion), u"B2.10-3");
    EXPECT_EQ(record.Density, 4200u);
    EXPECT_EQ(record.HandFeed, 108u);
    EXPECT_EQ(record.TotalCardsPrinted, 109u);
    EXPECT_EQ(record.CardsOnPrinthead, 110u);
    EXPECT_EQ(record.field11, 111u);
    EXPECT_EQ(record.CleansSinceShipped, 112u);
    EXPECT_EQ(record.PanelsSinceClean, 113u);
    EXPECT_EQ(record.CardsSinceClean, 114u);
    EXPECT_EQ(record.CardsBetweenCleans, 115u);
    EXPECT_EQ(record.PrintheadPosition, 116u);
    EXPECT_EQ(record.field17, 117u);
    EXPECT_EQ(record.field18, 118u);
    EXPECT_EQ(record.ErrorCode, 119u);
    EXPECT_EQ(record.ErrorDetail, 120u);
    EXPECT_STREQ(record.field21, "T21");
    EXPECT_EQ(record.FilmShots, 500u);
    EXPECT_EQ(record.FilmShotsUsed, 123u);
    EXPECT_STREQ(record.FilmType, "YMCKO");
    EXPECT_EQ(record.ColourLength, 225u);
    EXPECT_EQ(record.ResinLength, 226u);
    EXPECT_EQ(record.OverlayLength, 227u);
    EXPECT_EQ(record.field28, 228u);
    EXPECT_EQ(record.field29, 229u);
    EXPECT_EQ(record.field30, 230u);
    EXPECT_EQ(record.FilmManufacturer, 231u);
    EXPECT_EQ(record.field32, 232u);
    EXPECT_EQ(record.field34, 34u);
    EXPECT_EQ(record.reserved, 0u);
    EXPECT_EQ(record.field36, 36u);
    EXPECT_EQ(record.StatusFlags, 1u | 0x08u | 0x10u);

    ASSERT_EQ(hooked.size(), 40u);
    for (unsigned field = 0; field < 40; ++field) {
        EXPECT_EQ(hooked[field], std::make_pair(field, FullFields()[field]));
    }
}

TEST(StatusReply, TheHookSeesTheRecordAsItStandsAndMayChangeIt) {
    BaltremStatusRecord record{};
    std::vector<std::string> fields = FullFields();
    uint32_t errorCodeAtField20 = 0;
    const auto hook = [&](unsigned field, std::string_view, BaltremStatusRecord& r) {
        if (field == 6) {
            r.ErrorCode = 77;  // overwritten by field 19
        }
        if (field == 20) {
            errorCodeAtField20 = r.ErrorCode;
        }
    };
    card_frame::ReadStatusReply(Reply(fields), record, hook);
    EXPECT_EQ(errorCodeAtField20, 119u);

    fields.resize(10);
    record = {};
    card_frame::ReadStatusReply(Reply(fields), record, hook);
    EXPECT_EQ(record.ErrorCode, 77u);
}

struct FieldCase {
    const char* name;
    std::vector<std::string> fields;
    void (*check)(const BaltremStatusRecord&);
};

TEST(StatusReply, FieldsAreCutConvertedAndSeparatedByTheirRules) {
    const FieldCase cases[] = {
        {"a density field not led by 3 gives 3829",
         {"", "", "", "", "", "", "", "24200"},
         [](const BaltremStatusRecord& r) { EXPECT_EQ(r.Density, 3829u); }},
        {"a density field of 3 alone keeps the slot",
         {"", "", "", "", "", "", "", "3"},
         [](const BaltremStatusRecord& r) { EXPECT_EQ(r.Density, 5u); }},
        {"a 40-character serial keeps 19 and leaves the next slot",
         {"", "", "", std::string(40, 'S')},
         [](const BaltremStatusRecord& r) {
             EXPECT_EQ(std::string(r.PrinterSerial), std::string(19, 'S'));
             EXPECT_STREQ(r.PrintheadSerial, "keep");
         }},
        {"a model name keeps 31 characters",
         {"", std::string(40, 'M')},
         [](const BaltremStatusRecord& r) {
             EXPECT_EQ(std::string(r.ModelName), std::string(31, 'M'));
         }},
        {"the firmware version keeps 19 wide characters",
         {"", "", "", "", "", "", std::string(30, 'F')},
         [](const BaltremStatusRecord& r) {
             EXPECT_EQ(std::u16string(r.FirmwareVersion), std::u16string(19, u'F'));
         }},
        {"the firmware version is widened from the ANSI code page",
         {"", "", "", "", "", "", "V\xE9"},
         [](const BaltremStatusRecord& r) {
             EXPECT_EQ(std::u16string(r.FirmwareVersion), u"V\u00E9");
         }},
        {"a number field that is not a number keeps its value",
         {"1a", "", "-2"},
         [](const BaltremStatusRecord& r) {
             EXPECT_EQ(r.Model, 5u);
             EXPECT_EQ(r.field2, 5u);
         }},
        {"numbers are kept modulo 2^32",
         {"4294967296", "", "4294967295"},
         [](const BaltremStatusRecord& r) {
             EXPECT_EQ(r.Model, 0u);
             EXPECT_EQ(r.field2, 4294967295u);
         }},
        {"status flags: field 33 of 1 gives 2, of anything else 0",
         {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
          "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "1"},
         [](const BaltremStatusRecord& r) { EXPECT_EQ(r.StatusFlags, 2u); }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        BaltremStatusRecord record{};
        record.Density = 5;
        record.Model = 5;
        record.field2 = 5;
        record.StatusFlags = 0x40;
        std::strcpy(record.PrintheadSerial, "keep");
        card_frame::ReadStatusReply(Reply(c.fields), record);
        c.check(record);
    }
}

TEST(StatusReply, AColonSeparatesFieldsLikeAComma) {
    BaltremStatusRecord record{};
    card_frame::ReadStatusReply(Reply({"1", "12:30", "9"}), record);
    EXPECT_EQ(record.Model, 1u);
    EXPECT_STREQ(record.ModelName, "12");
    EXPECT_EQ(record.field2, 30u);
    EXPECT_STREQ(record.PrinterSerial, "9");
}

TEST(StatusReply, AReplyThatEndsEarlyLeavesTheLaterSlotsAndSkipsTheirHooks) {
    BaltremStatusRecord record{};
    record.ErrorDetail = 9;
    record.FilmShots = 8;
    unsigned hooks = 0;
    std::string reply = Reply({"1", "A", "2"}) + "3";  // "3" has no separator
    card_frame::ReadStatusReply(reply, record,
                                [&](unsigned, std::string_view, BaltremStatusRecord&) { ++hooks; });
    EXPECT_EQ(hooks, 3u);
    EXPECT_EQ(record.field2, 2u);
    EXPECT_STREQ(record.PrinterSerial, "");
    EXPECT_EQ(record.ErrorDetail, 9u);
    EXPECT_EQ(record.FilmShots, 8u);
}

TEST(StatusReply, AZeroByteEndsTheFields) {
    BaltremStatusRecord record{};
    std::string reply = Reply({"1"}) + std::string(1, '\0') + "2,3,";
    card_frame::ReadStatusReply(reply, record);
    EXPECT_EQ(record.Model, 1u);
    EXPECT_STREQ(record.ModelName, "");
}

TEST(StatusReply, AReplyOfAnotherKindClearsPresentOnly) {
    for (const std::string& reply : {std::string("\x06GPS0"), std::string("\x06STA$"),
                                     std::string(), std::string("STA$$1,")}) {
        SCOPED_TRACE(reply);
        BaltremStatusRecord record{};
        record.Present = 1;
        record.Model = 3;
        EXPECT_FALSE(card_frame::ReadStatusReply(reply, record));
        EXPECT_EQ(record.Present, 0u);
        EXPECT_EQ(record.Model, 3u);
    }
}

TEST(StatusReply, GarbageIsNeverReadPastItsEnd) {
    std::mt19937 random(13);
    for (int round = 0; round < 2000; ++round) {
        const size_t length = random() % 300;
        // An exact-size heap block: a read past its end is a fault the sanitizers report.
        std::vector<char> bytes(length);
        for (char& byte : bytes) {
            const char alphabet[] = {',', ':', 0x03, '3', '1', 'A', '\0', '\xFF'};
            byte = round % 2 ? alphabet[random() % sizeof(alphabet)] : char(random());
        }
        if (length >= 6 && round % 3) {
            std::memcpy(bytes.data() + 1, "STA$$", 5);
        }
        BaltremStatusRecord record{};
        card_frame::ReadStatusReply(std::string_view(bytes.data(), bytes.size()), record);
        EXPECT_EQ(record.ModelName[31], '\0');
        EXPECT_EQ(record.FirmwareVersion[19], u'\0');
        EXPECT_EQ(record.FilmType[19], '\0');
        EXPECT_EQ(record.reserved, 0u);
    }
}

TEST(StatusReply, ParseDecimalTakesOnlyDigits) {
    const std::pair<const char*, uint32_t> accepted[] = {
        {"0", 0}, {"007", 7}, {"4294967295", 4294967295u}, {"4294967297", 1}};
    for (const auto& [text, value] : accepted) {
        uint32_t parsed = 99;
        EXPECT_TRUE(card_frame::ParseDecimal(text, parsed)) << text;
        EXPECT_EQ(parsed, value) << text;
    }
    for (const char* text : {"", "-1", " 1", "1 ", "+1", "1.0", "x"}) {
        uint32_t parsed = 99;
        EXPECT_FALSE(card_frame::ParseDecimal(text, parsed)) << text;
        EXPECT_EQ(parsed, 99u) << text;
    }
}

}  // namespace
