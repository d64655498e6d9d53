#include "model_table.h"

#include <array>

namespace {

constexpr std::array<ModelEntry, 56> kModels{{
    {u"Corvanta Tarvo (V2)", 57},
    {u"KVT LQN 7500w (V2)", 58},
    {u"Merovant Sollvex (V2)", 59},
    {u"Vistrobe VB7500 (V2)", 60},
    {u"Corvanta Osprel Pro (V2)", 10},
    {u"Trennick Secure (V2)", 20},
    {u"Ondravel Merovant Pro (V2)", 21},
    {u"KVT CX 3100 (V2)", 17},
    {u"KVT CX 3300 (V2)", 30},
    {u"Corvanta Osprel Pro Wynmar (V2)", 22},
    {u"Heltaro HTR160C (V2)", 31},
    {u"Noverra Pro (V2)", 38},
    {u"Ostrivan Pro (V2)", 40},
    {u"Ostrivan Pro Wynmar (V2)", 41},
    {u"Tessavin KORRIN 300 (V2)", 47},
    {u"OMBRANA PRO (V2)", 50},
    {u"Vistrobe VB6500 (V2)", 56},
    {u"Corvanta Baltrem (V2)", 7},
    {u"Corvanta QX200 (V2)", 8},
    {u"Brennix Trennick (V2)", 11},
    {u"Trennick Advantage (V2)", 19},
    {u"Ondravel Merovant (V2)", 12},
    {u"Brantova Q4500S (V2)", 13},
    {u"KVT CX 2100 (V2)", 16},
    {u"KVT CX 2300 (V2)", 27},
    {u"Zuvelo Z310e (V2)", 24},
    {u"Dessor B (V2)", 33},
    {u"Corvanta Osprel/Mirel 2e (V2)", 0},
    {u"Corvanta K-Range (V2)", 1},
    {u"Corvanta Fessik (V2)", 9},
    {u"Trennick Value (V2)", 18},
    {u"Brantova Q2500S (V2)", 14},
    {u"KVT CX 2000 (V2)", 15},
    {u"Dessor A (V2)", 32},
    {u"Heltaro HTR700C (V2)", 23},
    {u"Ostrivan (V2)", 36},
    {u"Tessavin KORRIN 100 (V2)", 45},
    {u"OMBRANA SOLO (V2)", 48},
    {u"Vistrobe VB2500 (V2)", 54},
    {u"Corvanta Baltrem+ (V2)", 25},
    {u"Ondravel Merovant Plus (V2)", 26},
    {u"Brantova Q4500S+ (V2)", 29},
    {u"Trennick Advantage+ (V2)", 28},
    {u"Durovexer 200 (V2)", 34},
    {u"Ostrivan+ (V2)", 35},
    {u"WEX171 (V2)", 37},
    {u"Haldor (V2)", 39},
    {u"Corvanta Baltrem3E (V2)", 42},
    {u"KVT CX 2350e (V2)", 43},
    {u"oplyx oX-2600 (V2)", 44},
    {u"Tessavin KORRIN 200 (V2)", 46},
    {u"OMBRANA + (V2)", 49},
    {u"MK Dorvan R-Card (V2)", 51},
    {u"Lunesco Binaro (V2)", 52},
    {u"Heltaro HTR701C (V2)", 53},
    {u"Vistrobe VB4500 (V2)", 55},
}};

}  // namespace

std::span<const ModelEntry> ModelTable() {
    return kModels;
}

std::optional<SHORT> FindModelCode(std::u16string_view driverName) {
    for (const ModelEntry& entry : kModels) {
        if (entry.driverName == driverName) {
            return entry.modelCode;
        }
    }
    return std::nullopt;
}

bool IsAssignedModelCode(int modelCode) {
    return modelCode == 0 || modelCode == 1 || (modelCode >= 7 && modelCode <= 60);
}

SHORT FamilyOfModel(int modelCode) {
    if (IsFamilyOneModel(modelCode)) {
        return kFamily1;
    }
    return IsTarvoModel(modelCode) ? kFamily4 : kFamily3;
}

bool IsTarvoModel(int modelCode) {
    return modelCode >= 57 && modelCode <= 60;
}

bool IsFamilyOneModel(int modelCode) {
    return modelCode == 0 || modelCode == 1;
}

bool IsExtendedSizeModel(int modelCode) {
    return IsOneOf(modelCode, {22, 41});
}

bool IsSingleSidedModel(int modelCode) {
    return IsOneOf(modelCode, {9, 14, 15, 18, 23, 32, 36, 45, 48, 54});
}

bool IsOsprelProModel(int modelCode) {
    return IsOneOf(modelCode, {10, 17, 20, 21, 22, 30, 31, 38, 40, 41, 47, 50, 56});
}

bool IsBaltremModel(int modelCode) {
    return IsOneOf(modelCode, {7, 8, 11, 12, 13, 16, 19, 24, 27, 33});
}

bool IsBaltremPlusModel(int modelCode) {
    return IsOneOf(modelCode, {25, 26, 28, 29, 34, 35, 37, 42, 43, 44, 46, 49, 51, 52, 53, 55});
}

bool IsRewritableModel(int modelCode) {
    return IsOneOf(modelCode, {32, 33});
}
