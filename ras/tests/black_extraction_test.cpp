// Black extraction on one-pixel pages for each kind of object and option, and on a turned
// landscape page for where K lands.
#include "black_extraction.h"

#include <array>

#include <gtest/gtest.h>

#include "model_table.h"
#include "object_map.h"
#include "test_planes.h"

namespace {

using Rgb = std::array<BYTE, 3>;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhitePixel{255, 255, 255};

// One page pixel with its kind in the map; the K bitmap starts clear.
class OnePixelSide {
public:
    OnePixelSide(Rgb colour, BYTE kind) : page_(1, 1, 3), map_(1, 1, 1, kind), k_(1, 1) {
        std::copy(colour.begin(), colour.end(), page_.At(0, 0));
    }
    ExtractionRasters Rasters() {
        return *ExtractionRastersOf(page_.View(), map_.View(), k_.View(),
                                    RotationOf(kFamily3, false, 1, 1));
    }
    Rgb Page() {
        const BYTE* pixel = page_.At(0, 0);
        return {pixel[0], pixel[1], pixel[2]};
    }
    BYTE K() { return *k_.At(0, 0); }

private:
    TestPlane page_;
    TestPlane map_;
    TestPlane k_;
};

SideOptions Options(bool text, bool polygon, bool monoBitmap) {
    SideOptions options{};
    options.blackTextResin = text;
    options.blackPolygonResin = polygon;
    options.monoBitmapResin = monoBitmap;
    return options;
}

TEST(BlackExtraction, TextAndLinesGoToKByTheirOptions) {
    struct Case {
        BYTE kind;
        bool text;
        bool polygon;
        bool toK;
    } const cases[] = {
        {kBlackText, true, false, true},    {kBlackText, false, true, false},
        {kBlackVector, false, true, true},  {kBlackVector, true, false, false},
        {kColouredText, true, true, false}, {kColouredVector, true, true, false},
        {kImage, true, true, false},        {kNothingDrawn, true, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(test.kind) << " text " << test.text
                                        << " polygon " << test.polygon);
        OnePixelSide side(kBlack, test.kind);
        ExtractTextAndLineK(Options(test.text, test.polygon, false), side.Rasters());
        EXPECT_EQ(side.K(), test.toK ? 255 : 0);
        EXPECT_EQ(side.Page(), test.toK ? kWhitePixel : kBlack);
    }
}

TEST(BlackExtraction, OnlyTrueGreysOfGreyImagesBecomeK) {
    struct Case {
        Rgb colour;
        BYTE kind;
        BYTE k;
        Rgb page;
    } const cases[] = {
        {{128, 128, 128}, kGreyImage, 127, kWhitePixel},
        {{128, 129, 128}, kGreyImage, 0, {128, 129, 128}},
        {{0, 0, 0}, kGreyImage, 255, kWhitePixel},
        {{128, 128, 128}, kImage, 0, {128, 128, 128}},
        {{128, 128, 128}, kBlackText, 0, {128, 128, 128}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << int(test.kind) << " red " << int(test.colour[0]));
        OnePixelSide side(test.colour, test.kind);
        EXPECT_EQ(ExtractGreyImageK(side.Rasters()), test.k != 0);
        EXPECT_EQ(side.K(), test.k);
        EXPECT_EQ(side.Page(), test.page);
    }
}

TEST(BlackExtraction, PictureBlackStaysInColourUnlessGreyImagesGoToK) {
    constexpr Rgb kKept{1, 1, 1};
    struct Case {
        Rgb colour;
        BYTE kind;
        bool monoBitmap;
        Rgb page;
    } const cases[] = {
        {kBlack, kImage, false, kKept},        {kBlack, kImage, true, kKept},
        {kBlack, kGreyImage, false, kKept},    {kBlack, kGreyImage, true, kBlack},
        {kBlack, kBlackText, false, kBlack},   {kBlack, kBlackVector, false, kBlack},
        {{0, 0, 1}, kImage, false, {0, 0, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << int(test.kind) << " mono " << test.monoBitmap);
        OnePixelSide side(test.colour, test.kind);
        KeepImageBlack(Options(false, false, test.monoBitmap), side.Rasters());
        EXPECT_EQ(side.Page(), test.page);
        EXPECT_EQ(side.K(), 0);
    }
}

// A 3 x 2 landscape page of a card printer turns a quarter: page (0, 0) is printer (0, 1).
TEST(BlackExtraction, KLandsWhereTheSideRotationPutsThePagePixel) {
    TestPlane page(3, 2, 3, 255);
    std::fill_n(page.At(0, 0), 3, 0);
    TestPlane map({{0, kBlackText}, {0, 0}, {0, 0}});
    TestPlane k(2, 3);
    const auto rasters =
        ExtractionRastersOf(page.View(), map.View(), k.View(), RotationOf(kFamily3, false, 3, 2));
    ASSERT_TRUE(rasters);
    ExtractTextAndLineK(Options(true, false, false), *rasters);
    EXPECT_EQ(k.Rows(), PlaneRows({{0, 255}, {0, 0}, {0, 0}}));
    EXPECT_EQ(page.Rows()[0], std::vector<BYTE>(9, 255));
}

TEST(BlackExtraction, RastersMustFitTheRotation) {
    TestPlane page(3, 2, 3);
    TestPlane turned(2, 3);
    TestPlane unturned(3, 2);
    const PlaneRotation rotation = RotationOf(kFamily3, false, 3, 2);
    EXPECT_TRUE(ExtractionRastersOf(page.View(), turned.View(), turned.View(), rotation));
    EXPECT_FALSE(ExtractionRastersOf(page.View(), unturned.View(), turned.View(), rotation));
    EXPECT_FALSE(ExtractionRastersOf(page.View(), turned.View(), unturned.View(), rotation));
}

}  // namespace
