// Magnetic data drawn as text on a card of the installed driver: which runs are taken into
// which track slot, with what sentinels, and which are drawn instead.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>

#include "card_page.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr LONG kLineHeight = 60;

struct TextRun {
    std::u16string text;
    LONG line = 0;  // lines are kLineHeight apart
    COLORREF colour = kBlack;
    BYTE charset = ANSI_CHARSET;
    bool glyphIndices = false;  // drawn with ETO_GLYPH_INDEX as glyph index = character - 29
};

struct MagTextCase {
    const char* name;
    std::function<void(PrivateDevmode&)> settings;
    std::vector<TextRun> runs;
    std::vector<std::string> slots;  // the five slot texts
    bool drawn;                      // anything on the page
};

void AddSentinels(PrivateDevmode& priv) {
    priv.autoEncodingSettings = 1;
    priv.concatMagStrings = 0;
}
void NoSentinels(PrivateDevmode& priv) {
    priv.autoEncodingSettings = 0;
    priv.concatMagStrings = 0;
}
void Streamed(PrivateDevmode& priv) {
    priv.autoEncodingSettings = 1;
    priv.concatMagStrings = 1;
}

void Draw(HDC hdc, const TextRun& run, LONG x) {
    const HFONT font =
        CreateFontW(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, run.charset, 0, 0, 0, 0, u"Arial");
    SelectObject(hdc, font);
    SetTextColor(hdc, run.colour);
    SetBkMode(hdc, TRANSPARENT);
    std::u16string text = run.text;
    if (run.glyphIndices) {
        for (char16_t& c : text) {
            c = static_cast<char16_t>(c - 29);
        }
    }
    ASSERT_TRUE(ExtTextOutW(hdc, x, 40 + run.line * kLineHeight,
                            run.glyphIndices ? ETO_GLYPH_INDEX : 0, nullptr, text.data(),
                            static_cast<UINT>(text.size()), nullptr));
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

bool PageIsWhite(const CardPage& card) {
    const auto pairs = card.ColourKindPairs();
    return pairs.size() == 1 && pairs.begin()->first.first == kWhite;
}

class MagTextTest : public ::testing::Test {
protected:
    void SetUp() override { UseTestClock(); }
    void TearDown() override {
        EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(kCardPrinter, 60000));
    }

    void Check(const std::u16string& driver, const MagTextCase& c) {
        SCOPED_TRACE(c.name);
        DriverDevmode devmode = CardDevmode(driver, kCardPrinter);
        c.settings(devmode.priv);
        CardPage card(devmode);
        LONG x = 20;
        for (const TextRun& run : c.runs) {
            Draw(card.Dc(), run, x);
            x += 40 * static_cast<LONG>(run.text.size()) / 2;
        }
        for (size_t slot = 0; slot < c.slots.size(); ++slot) {
            EXPECT_EQ(std::string(card.Pdev()->MagTracks[slot].text), c.slots[slot])
                << "slot " << slot;
        }
        EXPECT_EQ(!PageIsWhite(card), c.drawn);
    }
};

const std::string k750 = std::string(745, 'A');

TEST_F(MagTextTest, RunsAreTakenIntoTheirSlotsOrDrawn) {
    InstallCardPrinter(kCardPrinter, kBaltremDriver);
    const MagTextCase cases[] = {
        {"a black string with its sentinels is taken",
         AddSentinels,
         {{u"~1,%ABC123?"}},
         {"", "1,%ABC123?", "", "", ""},
         false},
        {"the same in red is drawn",
         AddSentinels,
         {{u"~1,%ABC123?", 0, kRed}},
         {"", "", "", "", ""},
         true},
        {"a symbol font is drawn",
         AddSentinels,
         {{u"~1,%ABC123?", 0, kBlack, SYMBOL_CHARSET}},
         {"", "", "", "", ""},
         true},
        {"glyph-index text is read as its characters",
         AddSentinels,
         {{u"~1,%ABC123?", 0, kBlack, ANSI_CHARSET, true}},
         {"", "1,%ABC123?", "", "", ""},
         false},
        {"track 2 with its sentinels, added or not",
         NoSentinels,
         {{u"~2;12=34?"}},
         {"", "", "2,;12=34?", "", ""},
         false},
        {"track 2 without sentinels and none added",
         NoSentinels,
         {{u"~212=34"}},
         {"", "", "2,12=34", "", ""},
         false},
        {"track 2 without sentinels: the driver adds them",
         AddSentinels,
         {{u"~212=34"}},
         {"", "", "2,;12=34?", "", ""},
         false},
        {"lower case other than hexadecimal digits is dropped on track 2",
         AddSentinels,
         {{u"~2,12xyab34"}},
         {"", "", "2,;12ab34?", "", ""},
         false},
        {"on track 1 with JIS2 lower case is kept, inside JIS2 sentinels",
         [](PrivateDevmode& priv) { AddSentinels(priv), priv.jisEncoding = 1; },
         {{u"~1,xy1"}},
         {"",
          "1,\x7F"
          "xy1\x7F",
          "", "", ""},
         false},
        {"only printable ASCII is taken: no control byte, no wide letter",
         AddSentinels,
         {{u"~2,1\u0001\u00C92\u011C3\u001C"}},
         {"", "", "2,;123?", "", ""},
         false},
        {"a second string for a slot that holds text is drawn",
         AddSentinels,
         {{u"~1,%A?"}, {u"~1,%B?", 1}},
         {"", "1,%A?", "", "", ""},
         true},
        {"a run that is no magnetic string is drawn",
         AddSentinels,
         {{u"~9,1234"}, {u"~"}, {u"Name"}},
         {"", "", "", "", ""},
         true},
        {"free header text for the front and the back",
         AddSentinels,
         {{u"~0,HELLO"}, {u"~4 BACK"}},
         {"0,HELLO", "", "", "", "4, BACK"},
         false},
        {"an overflowing track keeps its text and terminator in the slot",
         AddSentinels,
         {{u"~1," + std::u16string(800, u'A')}},
         {"", "1,%" + std::string(745, 'A') + "?", "", "", ""},
         false},
        {"an overflowing track with its start sentinel ends on its end sentinel",
         AddSentinels,
         {{u"~1,%" + std::u16string(800, u'A')}},
         {"", "1,%" + std::string(745, 'A') + "?", "", "", ""},
         false},
        {"an overflowing track without sentinels",
         NoSentinels,
         {{u"~1," + std::u16string(800, u'A')}},
         {"", "1," + std::string(747, 'A'), "", "", ""},
         false},
        {"streamed: '~1,' and 'ABC?' on one line form one track",
         Streamed,
         {{u"~1,"}, {u"ABC?"}},
         {"", "1,%ABC?", "", "", ""},
         false},
        {"streamed: a run on a lower line first finishes the pending track and is drawn",
         Streamed,
         {{u"~2,123"}, {u"Name", 1}},
         {"", "", "2,;123?", "", ""},
         true},
        {"streamed: a run on the same line continues the unfinished track",
         Streamed,
         {{u"~2,12"}, {u"34"}},
         {"", "", "2,1234", "", ""},
         false},
        {"streamed: text before '~' and after the end sentinel in the run is not drawn",
         Streamed,
         {{u"Card ~2,12? end"}},
         {"", "", "2,;12?", "", ""},
         false},
        {"streamed: a '~' in a string starts the next one",
         Streamed,
         {{u"~1,AB~2,12?"}},
         {"", "1,%AB?", "2,;12?", "", ""},
         false},
        {"streamed: '~' and no slot digit is drawn, and later runs are drawn too",
         Streamed,
         {{u"~X"}, {u"3 apples"}},
         {"", "", "", "", ""},
         true},
    };
    for (const MagTextCase& c : cases) {
        Check(kBaltremDriver, c);
    }
}

TEST_F(MagTextTest, TwoCardsDrawnAtOnceKeepTheirStringsApart) {
    InstallCardPrinter(kCardPrinter, kBaltremDriver);
    DriverDevmode devmode = CardDevmode(kBaltremDriver, kCardPrinter);
    Streamed(devmode.priv);
    CardPage first(devmode), second(devmode);
    Draw(first.Dc(), {u"~1,AB"}, 20);
    Draw(second.Dc(), {u"~2,12"}, 20);
    Draw(first.Dc(), {u"CD?"}, 200);
    Draw(second.Dc(), {u"34?"}, 200);
    EXPECT_STREQ(first.Pdev()->MagTracks[1].text, "1,%ABCD?");
    EXPECT_STREQ(first.Pdev()->MagTracks[2].text, "");
    EXPECT_STREQ(second.Pdev()->MagTracks[2].text, "2,;1234?");
    EXPECT_STREQ(second.Pdev()->MagTracks[1].text, "");
}

TEST_F(MagTextTest, TarvoTracksTakeTheirOptionsOutOfTheText) {
    InstallCardPrinter(kCardPrinter, kTarvoDriver);
    const MagTextCase cases[] = {
        {"format 1 and density 75, sentinels added",
         AddSentinels,
         {{u"~1,MPC5,BPI75,ABCDEFGHIJ"}},
         {"", "1,%ABCDEFGHIJ?", "", "", ""},
         false},
        {"a format above 1 adds no sentinels",
         AddSentinels,
         {{u"~2,MPC1,COEL,1234567890"}},
         {"", "", "2,1234567890", "", ""},
         false},
    };
    for (const MagTextCase& c : cases) {
        Check(kTarvoDriver, c);
    }
    DriverDevmode devmode = CardDevmode(kTarvoDriver, kCardPrinter);
    AddSentinels(devmode.priv);
    CardPage card(devmode);
    Draw(card.Dc(), {u"~1,MPC5,BPI75,ABCDEFGHIJ"}, 20);
    Draw(card.Dc(), {u"~3,COEL,MPC4,BPI210,0123456789"}, 20);
    const MagTrackSlot* slots = card.Pdev()->MagTracks;
    EXPECT_EQ(slots[1].charFormat, 1);
    EXPECT_EQ(slots[1].density, 75);
    EXPECT_EQ(slots[3].charFormat, 3);
    EXPECT_EQ(slots[3].density, 210);
    EXPECT_EQ(slots[3].coercivity, 1);
    EXPECT_STREQ(slots[3].text, "3,0123456789");
}

}  // namespace
