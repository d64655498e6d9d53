#include "k_decision.h"

#include <gtest/gtest.h>

namespace {

TEST(KDecision, AreasTakeEveryPixelWithoutAFullChannelAndBlankTheRest) {
    struct Case {
        bool inArea;
        BYTE red, green, blue;
        KChoice expected;
    } const cases[] = {
        {true, 0, 0, 0, KChoice::FullK},        {true, 254, 254, 254, KChoice::FullK},
        {true, 200, 30, 90, KChoice::FullK},    {true, 255, 0, 0, KChoice::NoColour},
        {true, 10, 255, 10, KChoice::NoColour}, {true, 255, 255, 255, KChoice::NoColour},
        {false, 0, 0, 0, KChoice::FullK},       {false, 0, 0, 1, KChoice::Colour},
        {false, 1, 1, 1, KChoice::Colour},      {false, 255, 255, 255, KChoice::Colour},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(DecideK(test.inArea, test.red, test.green, test.blue), test.expected)
            << test.inArea << " " << int(test.red) << " " << int(test.green) << " "
            << int(test.blue);
    }
}

TEST(KDecision, KOnlyGreyIsTheLuminanceOrItsComplement) {
    struct Case {
        BYTE red, green, blue;
        BYTE grey;  // (74 red + 155 green + 27 blue) / 256
    } const cases[] = {
        {255, 255, 255, 255}, {0, 0, 0, 0},     {128, 128, 128, 128},
        {255, 0, 0, 73},      {0, 255, 0, 154}, {0, 0, 255, 26},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(KOnlyGrey(false, test.red, test.green, test.blue), test.grey);
        EXPECT_EQ(KOnlyGrey(true, test.red, test.green, test.blue), 255 - test.grey);
    }
}

}  // namespace
