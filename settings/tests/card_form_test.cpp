#include "card_form.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "devmode_bytes.h"

namespace {

// Record offsets: name 0, narrow name 64, left 96, top 100, right 104, bottom 108, width 112,
// height 116, reserved 120.
struct RecordValues {
    int64_t left, top, right, bottom, width, height;
};

RecordValues ValuesOf(const FormRecord& record) {
    return {ReadSigned(&record, 96, 4),  ReadSigned(&record, 100, 4), ReadSigned(&record, 104, 4),
            ReadSigned(&record, 108, 4), ReadSigned(&record, 112, 4), ReadSigned(&record, 116, 4)};
}

FORM_INFO_1W Form(std::u16string& name, LONG width, LONG height) {
    return {0, name.data(), {width, height}, {0, 0, width, height}};
}

FormRecord FilledRecord() {
    FormRecord record;
    std::memset(&record, 0xEE, sizeof(record));
    return record;
}

TEST(FillFormRecord, TakesTenthsOfAMillimetreAndCountsTopAndBottomFromTheBottomEdge) {
    std::u16string name = u"Letter";
    const FORM_INFO_1W letter{0, name.data(), {215900, 279400}, {6350, 6350, 209550, 273050}};
    FormRecord record = FilledRecord();
    FillFormRecord(record, letter);
    EXPECT_EQ(std::u16string(record.name), u"Letter");
    EXPECT_EQ(ReadUnsigned(&record, 64, 32), 0u) << "no narrow name";
    const RecordValues values = ValuesOf(record);
    EXPECT_EQ(values.width, 2159);
    EXPECT_EQ(values.height, 2794);
    EXPECT_EQ(values.left, 63);
    EXPECT_EQ(values.right, 2095);
    EXPECT_EQ(values.top, 2794 - 63);
    EXPECT_EQ(values.bottom, 2794 - 2730);
    EXPECT_EQ(ReadSigned(&record, 120, 4), 0);
}

TEST(CheckFormFitsCard, RefusesTallAndReservedFormsAndRecordsTheCardForm) {
    const struct {
        std::u16string name;
        LONG width;
        LONG height;
        bool fits;
        bool isCard;
    } cases[] = {
        {u"CR80 Card 85.6mm x 54mm", 85600, 54000, true, true},
        {u"CR80 Card 85.6mm x 54mm", 50000, 30000, true, true},
        {u"Badge", 85550, 53950, true, true},
        {u"Badge", 85400, 54000, true, false},
        {u"Badge", 85600, 54001, false, false},
        {u"Reserved", 85600, 54000, false, false},
        {u"Reserv", 1000, 1000, false, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.name.begin(), c.name.end()) << " "
                                        << c.width << " x " << c.height);
        FormRecord record = FilledRecord();
        const FORM_INFO_1W form = Form(c.name, c.width, c.height);
        EXPECT_EQ(CheckFormFitsCard(form, record), c.fits ? TRUE : FALSE);
        if (!c.isCard) {
            EXPECT_EQ(ReadUnsigned(&record, 0, 8), 0xEEEEEEEEEEEEEEEEu) << "record untouched";
            continue;
        }
        EXPECT_EQ(std::u16string(record.name), c.name);
        EXPECT_EQ(std::string(record.narrowName), std::string(c.name.begin(), c.name.end()));
        const RecordValues values = ValuesOf(record);
        EXPECT_EQ(values.left, 0);
        EXPECT_EQ(values.bottom, 0);
        EXPECT_EQ(values.right, 856);
        EXPECT_EQ(values.top, 540);
        EXPECT_EQ(values.width, c.width / 100);
        EXPECT_EQ(values.height, c.height / 100);
    }
}

}  // namespace
