#include "model_table.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

struct NamedModel {
    std::u16string_view name;
    int model;
    int family;
};

constexpr NamedModel kExpectedTable[] = {
    {u"Corvanta Tarvo (V2)", 57, 4},
    {u"KVT LQN 7500w (V2)", 58, 4},
    {u"Merovant Sollvex (V2)", 59, 4},
    {u"Vistrobe VB7500 (V2)", 60, 4},
    {u"Corvanta Osprel Pro (V2)", 10, 3},
    {u"Trennick Secure (V2)", 20, 3},
    {u"Ondravel Merovant Pro (V2)", 21, 3},
    {u"KVT CX 3100 (V2)", 17, 3},
    {u"KVT CX 3300 (V2)", 30, 3},
    {u"Corvanta Osprel Pro Wynmar (V2)", 22, 3},
    {u"Heltaro HTR160C (V2)", 31, 3},
    {u"Noverra Pro (V2)", 38, 3},
    {u"Ostrivan Pro (V2)", 40, 3},
    {u"Ostrivan Pro Wynmar (V2)", 41, 3},
    {u"Tessavin KORRIN 300 (V2)", 47, 3},
    {u"OMBRANA PRO (V2)", 50, 3},
    {u"Vistrobe VB6500 (V2)", 56, 3},
    {u"Corvanta Baltrem (V2)", 7, 3},
    {u"Corvanta QX200 (V2)", 8, 3},
    {u"Brennix Trennick (V2)", 11, 3},
    {u"Trennick Advantage (V2)", 19, 3},
    {u"Ondravel Merovant (V2)", 12, 3},
    {u"Brantova Q4500S (V2)", 13, 3},
    {u"KVT CX 2100 (V2)", 16, 3},
    {u"KVT CX 2300 (V2)", 27, 3},
    {u"Zuvelo Z310e (V2)", 24, 3},
    {u"Dessor B (V2)", 33, 3},
    {u"Corvanta Osprel/Mirel 2e (V2)", 0, 1},
    {u"Corvanta K-Range (V2)", 1, 1},
    {u"Corvanta Fessik (V2)", 9, 3},
    {u"Trennick Value (V2)", 18, 3},
    {u"Brantova Q2500S (V2)", 14, 3},
    {u"KVT CX 2000 (V2)", 15, 3},
    {u"Dessor A (V2)", 32, 3},
    {u"Heltaro HTR700C (V2)", 23, 3},
    {u"Ostrivan (V2)", 36, 3},
    {u"Tessavin KORRIN 100 (V2)", 45, 3},
    {u"OMBRANA SOLO (V2)", 48, 3},
    {u"Vistrobe VB2500 (V2)", 54, 3},
    {u"Corvanta Baltrem+ (V2)", 25, 3},
    {u"Ondravel Merovant Plus (V2)", 26, 3},
    {u"Brantova Q4500S+ (V2)", 29, 3},
    {u"Trennick Advantage+ (V2)", 28, 3},
    {u"Durovexer 200 (V2)", 34, 3},
    {u"Ostrivan+ (V2)", 35, 3},
    {u"WEX171 (V2)", 37, 3},
    {u"Haldor (V2)", 39, 3},
    {u"Corvanta Baltrem3E (V2)", 42, 3},
    {u"KVT CX 2350e (V2)", 43, 3},
    {u"oplyx oX-2600 (V2)", 44, 3},
    {u"Tessavin KORRIN 200 (V2)", 46, 3},
    {u"OMBRANA + (V2)", 49, 3},
    {u"MK Dorvan R-Card (V2)", 51, 3},
    {u"Lunesco Binaro (V2)", 52, 3},
    {u"Heltaro HTR701C (V2)", 53, 3},
    {u"Vistrobe VB4500 (V2)", 55, 3},
};

std::string Narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

std::u16string WithOtherCase(std::u16string_view name) {
    std::u16string changed(name);
    for (char16_t& c : changed) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        } else if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return changed;
}

TEST(ModelTable, HoldsTheFiftySixNamesInTheirComparisonOrder) {
    const auto table = ModelTable();
    ASSERT_EQ(table.size(), std::size(kExpectedTable));
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Narrow(table[i].driverName), Narrow(kExpectedTable[i].name));
        EXPECT_EQ(table[i].modelCode, kExpectedTable[i].model);
    }
}

TEST(ModelTable, EveryNameGivesItsModelAndFamily) {
    for (const NamedModel& entry : kExpectedTable) {
        SCOPED_TRACE(Narrow(entry.name));
        EXPECT_EQ(FindModelCode(entry.name), entry.model);
        EXPECT_EQ(FamilyOfModel(entry.model), entry.family);
        EXPECT_TRUE(IsAssignedModelCode(entry.model));
    }
}

TEST(ModelTable, NearMissesMatchNothing) {
    for (const NamedModel& entry : kExpectedTable) {
        SCOPED_TRACE(Narrow(entry.name));
        EXPECT_EQ(FindModelCode(WithOtherCase(entry.name)), std::nullopt);
        EXPECT_EQ(FindModelCode(entry.name.substr(0, entry.name.size() - 5)), std::nullopt);
        EXPECT_EQ(FindModelCode(std::u16string(entry.name) + u" "), std::nullopt);
    }
    EXPECT_EQ(FindModelCode(u""), std::nullopt);
    EXPECT_EQ(FindModelCode(u"Corvanta Tarvo (V3)"), std::nullopt);
}

TEST(ModelTable, FamilyFollowsTheModelCode) {
    for (int model = -1; model <= 70; ++model) {
        const int expected = (model == 0 || model == 1) ? 1 : (model >= 57 && model <= 60) ? 4 : 3;
        EXPECT_EQ(FamilyOfModel(model), expected) << model;
    }
}

TEST(ModelTable, AssignedCodesAreZeroOneAndSevenToSixty) {
    for (int model = -1; model <= 70; ++model) {
        const bool expected = model == 0 || model == 1 || (model >= 7 && model <= 60);
        EXPECT_EQ(IsAssignedModelCode(model), expected) << model;
    }
}

TEST(ModelTable, GroupsHoldExactlyTheirModels) {
    struct Group {
        const char* name;
        bool (*contains)(int);
        std::set<int> models;
    };
    const Group groups[] = {
        {"Tarvo", IsTarvoModel, {57, 58, 59, 60}},
        {"family 1", IsFamilyOneModel, {0, 1}},
        {"extended size", IsExtendedSizeModel, {22, 41}},
        {"single-sided", IsSingleSidedModel, {9, 14, 15, 18, 23, 32, 36, 45, 48, 54}},
        {"Osprel Pro", IsOsprelProModel, {10, 17, 20, 21, 22, 30, 31, 38, 40, 41, 47, 50, 56}},
        {"Baltrem", IsBaltremModel, {7, 8, 11, 12, 13, 16, 19, 24, 27, 33}},
        {"Baltrem+",
         IsBaltremPlusModel,
         {25, 26, 28, 29, 34, 35, 37, 42, 43, 44, 46, 49, 51, 52, 53, 55}},
        {"rewritable", IsRewritableModel, {32, 33}},
    };
    for (const Group& group : groups) {
        for (int model = -1; model <= 70; ++model) {
            EXPECT_EQ(group.contains(model), group.models.contains(model))
                << group.name << " " << model;
        }
    }
}

}  // namespace
