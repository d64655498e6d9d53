// The side's areas from the private DEVMODE: the far-edge y turned into rectangles, the slots
// counted, and page pixels tested in both orientations.
#include "side_areas.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "model_table.h"

namespace {

std::unique_ptr<PDEV> PdevOfFamily(SHORT family, short orientation = DMORIENT_LANDSCAPE) {
    auto pdev = std::make_unique<PDEV>();
    pdev->Devmode.priv.familyCode = family;
    pdev->Devmode.dm.dmOrientation = orientation;
    return pdev;
}

// Stored: x 100, width 50, y 40 from the far edge, height 20.
constexpr CardArea kArea{100, 50, 40, 20};

TEST(SideAreas, KAreasCountFromTheFarEdgeOfTheCard) {
    auto pdev = PdevOfFamily(kFamily3);
    pdev->Devmode.priv.back.resinAreas[0] = kArea;
    pdev->Devmode.priv.back.resinAreaCount = 1;
    TakeSideAreas(*pdev, CardSide::Back);
    ASSERT_EQ(pdev->ResinAreaCount, 1);
    const RECTL expected{100, 582, 150, 602};  // top 642 - 40 - 20, bottom 642 - 40
    EXPECT_EQ(std::memcmp(&pdev->ResinAreas[0], &expected, sizeof(RECTL)), 0);
    struct Case {
        LONG column, row;
        bool inside;
    } const cases[] = {
        {100, 582, true},  {149, 601, true},  {150, 590, false},
        {120, 602, false}, {120, 581, false}, {99, 590, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(InKArea(*pdev, test.column, test.row), test.inside)
            << test.column << ", " << test.row;
    }
}

TEST(SideAreas, PortraitPagesSwapRowAndColumn) {
    auto pdev = PdevOfFamily(kFamily3, DMORIENT_PORTRAIT);
    pdev->Devmode.priv.front.resinAreas[0] = kArea;
    pdev->Devmode.priv.front.resinAreaCount = 1;
    TakeSideAreas(*pdev, CardSide::Front);
    EXPECT_TRUE(InKArea(*pdev, 590, 120));
    EXPECT_FALSE(InKArea(*pdev, 120, 590));
}

TEST(SideAreas, ReverseTransferCardsAre664DotsHigh) {
    auto pdev = PdevOfFamily(kFamily4);
    pdev->Devmode.priv.front.resinAreas[0] = kArea;
    pdev->Devmode.priv.front.resinAreaCount = 1;
    TakeSideAreas(*pdev, CardSide::Front);
    EXPECT_TRUE(InKArea(*pdev, 120, 604));
    EXPECT_FALSE(InKArea(*pdev, 120, 603));
}

TEST(SideAreas, TenKAreasAtMostAndEmptyOnesLeftOut) {
    auto pdev = PdevOfFamily(kFamily3);
    SideSettings& front = pdev->Devmode.priv.front;
    for (int i = 0; i < kResinAreaSlots; ++i) {
        front.resinAreas[i] = i % 2 == 0 ? CardArea{10 * i, 5, 0, 5} : CardArea{};
    }
    front.resinAreaCount = 10;
    TakeSideAreas(*pdev, CardSide::Front);
    EXPECT_EQ(pdev->ResinAreaCount, 5);
    EXPECT_TRUE(InKArea(*pdev, 80, 640));
    front.resinAreaCount = 11;
    TakeSideAreas(*pdev, CardSide::Front);
    EXPECT_EQ(pdev->ResinAreaCount, 0);
    EXPECT_FALSE(InKArea(*pdev, 0, 640));
}

TEST(SideAreas, ColourAreasAnswerTheChoiceOfTheFirstThatHolds) {
    auto pdev = PdevOfFamily(kFamily3);
    CorrectionSettings& front = pdev->Devmode.priv.frontCorrection;
    front.correctionAreas[0] = {3, {}, {0, 100, 0, 100}};
    front.correctionAreas[1] = {2, {}, {50, 100, 0, 642}};
    front.correctionAreaCount = 2;
    TakeSideAreas(*pdev, CardSide::Front);
    EXPECT_EQ(InColourArea(*pdev, 60, 600), 3);
    EXPECT_EQ(InColourArea(*pdev, 120, 10), 2);
    EXPECT_EQ(InColourArea(*pdev, 200, 10), -1);
    front.correctionAreaCount = 6;
    TakeSideAreas(*pdev, CardSide::Front);
    EXPECT_EQ(InColourArea(*pdev, 60, 600), -1);
}

}  // namespace
