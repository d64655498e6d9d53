// The panels of a card side: where the image lies on the printhead, the bit layout of both
// heads, the side's records and the size list and panels that follow the header, read back
// with the job-stream reader.
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_header.h"
#include "card_job.h"
#include "card_job_fixture.h"
#include "card_page.h"
#include "head_image.h"
#include "line_emitters.h"
#include "mag_tracks.h"
#include "panel_records.h"
#include "panel_writers.h"
#include "printhead_lines.h"
#include "side_preparation.h"

namespace {

constexpr char16_t kFamily1[] = u"Corvanta Osprel/Mirel 2e (V2)";
constexpr char16_t kFamily3[] = u"Corvanta Baltrem (V2)";
constexpr char16_t kFamily3Long[] = u"Corvanta Osprel Pro Wynmar (V2)";  // model 22

using job_stream::HeadLayout;

class PanelsTest : public CardJobFixture {
protected:
    // A PDEV whose side has been prepared with the colour format.
    PDEV& PreparedSide(const std::u16string& driver, SHORT colourFormat) {
        PDEV& pdev = NewPdev(driver);
        pdev.Devmode.priv.colourFormatFront = colourFormat;
        pdev.ResinMode = colourFormat;
        pdev.LineDots = 642;
        pdev.LineCount = pdev.PageWidthDots;
        pdev.PageCount = 1;
        SetupMagTracks(pdev);
        EXPECT_TRUE(PrepareSide(pdev, Page()));
        return pdev;
    }

    job_stream::CardJobSide WrittenSide(PDEV& pdev) {
        WriteCardHeader(pdev, CardSide::Front);
        WritePanelSizes(pdev, CardSide::Front);
        WritePanels(pdev, CardSide::Front);
        const std::string bytes = Output();
        const auto job = job_stream::ReadCardJob(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_EQ(job.sides.size(), 1u);
        return job.sides.front();
    }
};

struct OffsetCase {
    const char* name;
    std::optional<DWORD> position;
    std::vector<BYTE> binaryPosition;  // stored as REG_BINARY instead
    SHORT imageUpDown;
    SHORT paper;
    LONG offset;
    LONG printableDots;
};

TEST_F(PanelsTest, ThePrintheadOffsetFollowsThePrintersPosition) {
    const OffsetCase cases[] = {
        {"no position: 50", std::nullopt, {}, 0, 261, 15, 642},
        {"no position on the white-border card", std::nullopt, {}, 0, 258, 38, 596},
        {"100 is held at the base", 100, {}, 0, 261, 0, 642},
        {"0 is held at the floor", 0, {}, 0, 261, 30, 642},
        {"0 on the white-border card", 0, {}, 0, 258, 76, 596},
        {"the settings' image shift is taken off", 50, {}, 10, 261, 25, 642},
        {"four bytes of any type", std::nullopt, {40, 0, 0, 0}, 0, 261, 25, 642},
        {"a value of another length: 50", std::nullopt, {20, 0}, 0, 261, 15, 642},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        PDEV& pdev = NewPdev(kFamily3);
        pdev.Devmode.priv.imageUpDown = c.imageUpDown;
        pdev.Devmode.dm.dmPaperSize = c.paper;
        SetPrinterData(u"PrintheadPosition", c.position);
        if (!c.binaryPosition.empty()) {
            SetPrinterBinary(u"PrintheadPosition", c.binaryPosition);
        }
        const PrintheadGeometry head = PrintheadGeometryOf(pdev);
        EXPECT_EQ(head.offset, c.offset);
        EXPECT_EQ(head.printableDots, c.printableDots);
    }
}

struct BitCase {
    const char* name;
    std::function<void(DriverDevmode&)> family;
    std::optional<DWORD> position;
    int dot;
    std::vector<std::pair<size_t, BYTE>> bits;  // byte and mask within each plane
};

std::vector<BYTE> KLineWithDot(int dot) {
    std::vector<BYTE> line(81, 0);
    line[dot / 8] = static_cast<BYTE>(0x80 >> (dot % 8));
    return line;
}

TEST_F(PanelsTest, EachImageDotLandsOnItsHeadBit) {
    const auto family2Model5 = [](DriverDevmode& d) {
        d.priv.familyCode = 2, d.priv.modelCode = 5;
    };
    const auto family2Other = [](DriverDevmode& d) { d.priv.familyCode = 2, d.priv.modelCode = 6; };
    const auto asIs = [](DriverDevmode&) {};
    const BitCase cases[] = {
        {"family 1: the first dot is bit 0x80 of byte 2", asIs, std::nullopt, 0, {{2, 0x80}}},
        {"family 1 at the floor: the last dot would pass 671 and is dropped", asIs, 0, 641, {}},
        {"family 1 at the floor: the one before lands on 671", asIs, 0, 640, {{83, 0x01}}},
        {"family 2 model 5: bytes swapped", family2Model5, std::nullopt, 0, {{1, 0x01}}},
        {"family 3: the first dot is bit 0x02 of byte 27", asIs, std::nullopt, 0, {{27, 0x02}}},
        {"family 3: the 642nd dot is bit 0x40 of byte 92", asIs, std::nullopt, 641, {{92, 0x40}}},
        {"family 3 at the floor: position 671 is word 23, bit 31", asIs, 0, 641, {{95, 0x01}}},
        {"another family: the 768-dot head with bytes swapped",
         family2Other,
         std::nullopt,
         0,
         {{24, 0x40}}},
    };
    for (const BitCase& c : cases) {
        SCOPED_TRACE(c.name);
        PDEV& pdev = NewPdev(c.name[7] == '1' ? kFamily1 : kFamily3);
        c.family(pdev.Devmode);
        SetPrinterData(u"PrintheadPosition", c.position);
        pdev.LineBuffers.head = PrintheadGeometryOf(pdev);
        const DWORD planeBytes = PlaneBytesOf(pdev);

        std::vector<BYTE> k(planeBytes, 0xEE);
        PackPrintheadLine(pdev, KLineWithDot(c.dot), 1, k);
        std::vector<BYTE> expectedPlane(planeBytes, 0);
        for (const auto& [byte, mask] : c.bits) {
            expectedPlane[byte] = mask;
        }
        EXPECT_EQ(k, expectedPlane);

        std::vector<BYTE> values(642, 0);
        values[c.dot] = 63;
        std::vector<BYTE> colour(6 * planeBytes, 0xEE);
        PackPrintheadLine(pdev, values, 6, colour);
        for (int plane = 0; plane < 6; ++plane) {
            EXPECT_EQ(std::vector<BYTE>(colour.begin() + plane * planeBytes,
                                        colour.begin() + (plane + 1) * planeBytes),
                      expectedPlane)
                << "plane " << plane;
        }
    }
}

struct HeadKind {
    bool head672;
    HeadBitOrder order;
    HeadLayout layout;
};

TEST_F(PanelsTest, RandomLinesAndOffsetsComeBackThroughTheReader) {
    const HeadKind heads[] = {
        {true, HeadBitOrder::ReversedInBytes, HeadLayout::Head672BitsReversed},
        {true, HeadBitOrder::SwappedBytes, HeadLayout::Head672BytesSwapped},
        {false, HeadBitOrder::ReversedInBytes, HeadLayout::Head768BitsReversed},
        {false, HeadBitOrder::SwappedBytes, HeadLayout::Head768BytesSwapped},
    };
    std::mt19937 random(2122);
    for (const HeadKind& head : heads) {
        for (int round = 0; round < 40; ++round) {
            const bool whiteBorder = round % 2;
            const PrintheadGeometry geometry{static_cast<LONG>(random() % (whiteBorder ? 77 : 31)),
                                             whiteBorder ? 596 : 642, head.order};
            const int planes = round % 3 == 0 ? 1 : 6;
            std::vector<BYTE> line(planes == 1 ? 81 : 642);
            for (BYTE& value : line) {
                value = static_cast<BYTE>(random() % (planes == 1 ? 256 : 64));
            }
            std::vector<BYTE> packed(job_stream::PackedLineBytes(planes, head.layout));
            (head.head672 ? PackLine672 : PackLine768)(line, planes, geometry, packed);

            const auto unpacked = job_stream::UnpackLine(packed, planes, head.layout);
            std::vector<uint8_t> expected(job_stream::kHeadPositions, 0);
            for (int dot = 0; dot < geometry.printableDots; ++dot) {
                const int position = geometry.offset + (head.head672 ? 1 : 0) + dot;
                const BYTE value = planes == 1 ? (line[dot / 8] >> (7 - dot % 8)) & 1 : line[dot];
                if (position < job_stream::kHeadPositions) {
                    expected[position] = value;
                }
            }
            ASSERT_EQ(unpacked, expected) << "offset " << geometry.offset << " planes " << planes;
        }
    }
}

struct SideCase {
    const char* name;
    const char16_t* driver;
    SHORT duplexMode;
    SHORT imageSizeMode;
    SHORT documentPageCount;
    LONG page;
    LONG sideIsFront;
    LONG frontHeld;
};

TEST_F(PanelsTest, TheSideAndWhetherItsFrontWaitsForABack) {
    const SideCase cases[] = {
        {"one side", kFamily3, 0, 0, 0, 1, 1, 0},
        {"back only", kFamily3, 2, 0, 0, 1, 0, 0},
        {"both sides, front", kFamily3, 1, 0, 0, 1, 1, 1},
        {"both sides, back", kFamily3, 1, 0, 0, 2, 0, 1},
        {"both sides of a one-page document", kFamily3, 1, 0, 1, 1, 1, 0},
        {"three pages: page 1", kFamily3, 1, 0, 3, 1, 1, 1},
        {"three pages: page 2", kFamily3, 1, 0, 3, 2, 0, 1},
        {"three pages: the last, odd page is one-sided", kFamily3, 1, 0, 3, 3, 1, 0},
        {"four pages: the last page is a back", kFamily3, 1, 0, 4, 4, 0, 1},
        {"model 22, length mode 2, three pages: both sides", kFamily3Long, 0, 2, 3, 1, 1, 1},
        {"model 22, length mode 2, three pages: page 2", kFamily3Long, 0, 2, 3, 2, 0, 1},
        {"model 22, length mode 2, one page: one side", kFamily3Long, 0, 2, 1, 1, 1, 0},
        {"model 22, length mode 3: one side", kFamily3Long, 0, 3, 3, 1, 1, 0},
        {"model 7, length mode 2: one side", kFamily3, 0, 2, 3, 1, 1, 0},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        PDEV& pdev = NewPdev(c.driver);
        PrivateDevmode& priv = pdev.Devmode.priv;
        priv.duplexMode = c.duplexMode;
        priv.imageSizeMode = c.imageSizeMode;
        priv.documentPageCount = c.documentPageCount;
        pdev.PageCount = c.page;
        pdev.ResinMode = 1;
        pdev.LineDots = 642;
        pdev.LineCount = 1016;
        ASSERT_TRUE(PrepareSide(pdev, Page()));
        EXPECT_EQ(pdev.SideIsFront, c.sideIsFront);
        EXPECT_EQ(pdev.FrontHeld, c.frontHeld);
    }
}

TEST_F(PanelsTest, EachColourFormatHasItsPanels) {
    struct FormatCase {
        const char16_t* driver;
        SHORT format;
        DWORD colourBytes;
        DWORD kBytes;
    };
    const FormatCase cases[] = {
        {kFamily3, 0, 1016 * 576, 0},         {kFamily3, 1, 1016 * 576, 1016 * 96},
        {kFamily3, 2, 0, 1016 * 96},          {kFamily3Long, 2, 0, 1016 * 576},
        {kFamily1, 1, 1016 * 504, 1016 * 84},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        PDEV& pdev = PreparedSide(c.driver, c.format);
        for (DWORD type = kYellowPanel; type <= kCyanPanel; ++type) {
            EXPECT_EQ(GlobalSize(SidePanel(pdev, CardSide::Front, type).data), c.colourBytes);
        }
        EXPECT_EQ(GlobalSize(SidePanel(pdev, CardSide::Front, kKPanel).data), c.kBytes);
    }
}

TEST_F(PanelsTest, AnInkedSideSendsItsSizesAndPanelsWithTheirLabels) {
    PDEV& pdev = PreparedSide(kFamily3, 1);
    std::vector<BYTE> yellow(642), magenta(642, 0), cyan(642), kLine(642);
    for (LONG line = 0; line < pdev.LineCount; ++line) {
        std::fill(yellow.begin(), yellow.end(), 0);
        yellow[line % 642] = static_cast<BYTE>(line % 64);
        std::fill(cyan.begin(), cyan.end(), 0);
        cyan[0] = line == 5 ? 63 : 0;
        std::fill(kLine.begin(), kLine.end(), 0);
        kLine[100] = line == 7 ? 255 : 0;
        ASSERT_TRUE(EmitColourLine(pdev, yellow.data(), kYellowPanel, 1));
        ASSERT_TRUE(EmitColourLine(pdev, magenta.data(), kMagentaPanel, 1));
        ASSERT_TRUE(EmitColourLine(pdev, cyan.data(), kCyanPanel, 1));
        ASSERT_TRUE(EmitKLine(pdev, kLine.data(), nullptr, line));
    }
    // Every page line is appended, inked or not: the blocks are full.
    EXPECT_EQ(SidePanel(pdev, CardSide::Front, kMagentaPanel).length, 1016u * 576);
    EXPECT_FALSE(SidePanel(pdev, CardSide::Front, kMagentaPanel).inked);

    const job_stream::CardJobSide side = WrittenSide(pdev);
    ASSERT_EQ(side.sizes.size(), 3u);
    EXPECT_EQ(side.sizes[0].channel, 'B');
    EXPECT_EQ(side.sizes[0].bytes, 1016u * 576);
    EXPECT_EQ(side.sizes[1].channel, 'R');
    EXPECT_EQ(side.sizes[2].channel, 'K');
    EXPECT_EQ(side.sizes[2].bytes, 1016u * 96);
    EXPECT_EQ(side.Value("IMF"), "BGRK");

    const auto layout = job_stream::HeadLayoutOf(side);
    ASSERT_EQ(layout, HeadLayout::Head768BitsReversed);
    const auto yellowImage = job_stream::UnpackPanel(side.panels[0], *layout);
    ASSERT_EQ(yellowImage.lines, 1016);
    for (int line : {1, 63, 100, 641, 700}) {
        EXPECT_EQ(yellowImage.At(15 + line % 642, line), line % 64) << line;
    }
    const auto cyanImage = job_stream::UnpackPanel(side.panels[1], *layout);
    EXPECT_EQ(cyanImage.At(15, 5), 63);
    EXPECT_EQ(cyanImage.At(15, 6), 0);
    const auto kImage = job_stream::UnpackPanel(side.panels[2], *layout);
    EXPECT_EQ(kImage.At(115, 7), 1);
    EXPECT_EQ(std::count(kImage.values.begin(), kImage.values.end(), 1), 1);
}

TEST_F(PanelsTest, ABlankSideSendsTheFrontsKPanelUnlessItCarriesMagneticData) {
    PDEV& blank = PreparedSide(kFamily3, 1);
    const std::vector<BYTE> white(642, 0);
    for (LONG line = 0; line < blank.LineCount; ++line) {
        for (DWORD plane = kYellowPanel; plane <= kCyanPanel; ++plane) {
            EmitColourLine(blank, white.data(), plane, 1);
        }
        EmitKLine(blank, white.data(), nullptr, line);
    }
    const job_stream::CardJobSide blankSide = WrittenSide(blank);
    ASSERT_EQ(blankSide.sizes.size(), 1u);
    EXPECT_EQ(blankSide.sizes[0].channel, 'K');
    EXPECT_EQ(blankSide.sizes[0].bytes, 1016u * 96);
    EXPECT_EQ(blankSide.panels[0].bytes, std::vector<uint8_t>(1016 * 96, 0));

    PDEV& encoded = PreparedSide(kFamily3, 1);
    std::strcpy(encoded.MagTracks[2].text, "2,;123?");
    const job_stream::CardJobSide encodedSide = WrittenSide(encoded);
    EXPECT_TRUE(encodedSide.image);
    EXPECT_TRUE(encodedSide.sizes.empty());
    EXPECT_TRUE(encodedSide.panels.empty());

    // The back of a two-sided card, written after its front's panels were released.
    PDEV& back = PreparedSide(kFamily3, 1);
    FreeSidePanels(back, CardSide::Front);
    WritePanelSizes(back, CardSide::Back);
    WritePanels(back, CardSide::Back);
    EXPECT_EQ(Output(), "SZK0\x1C\x1CK:\x03");
}

TEST_F(PanelsTest, APdevEndedWithAFrontStillHeldFreesItsPanels) {
    InstallCardPrinter(kCardPrinter, kBaltremDriver);
    DriverDevmode devmode = CardDevmode(kBaltremDriver, kCardPrinter);
    devmode.dm.dmDuplex = DMDUP_VERTICAL;
    devmode.priv.colourFormatFront = 1;
    std::vector<void*> held;
    {
        CardPage card(devmode);
        ASSERT_EQ(EndPage(card.Dc()), 1);
        ASSERT_TRUE(card.Pdev()->FrontHeld);
        for (int record = 0; record < kFrontPanelRecords; ++record) {
            held.push_back(card.Pdev()->Panels[record].data);
            EXPECT_GT(GlobalSize(held.back()), 0u);
        }
    }
    for (void* block : held) {
        EXPECT_EQ(GlobalSize(block), 0u);
    }
}

}  // namespace
