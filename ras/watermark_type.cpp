#include "watermark_type.h"

#include <array>

#include "model_table.h"

namespace {

// The codes of types 1, 2, 3, 4 and of any other type.
using TypeCodes = std::array<DWORD, 5>;

constexpr TypeCodes kRowA = {7, 8, 9, 5, 6};
constexpr TypeCodes kRowB = {255, 2, 3, 4, 254};
constexpr TypeCodes kRowC = {2, 3, 5, 4, 1};
constexpr TypeCodes kRowD = {3, 4, 5, 2, 2};
constexpr TypeCodes kOtherModels = {2, 3, 4, 5, 1};

const TypeCodes& RowOf(const PrivateDevmode& priv) {
    const int model = priv.modelCode;
    if (priv.familyCode == kFamily3) {
        if (IsOneOf(model, {11, 18, 19, 20, 28})) {
            return kRowA;
        }
        if (IsOneOf(model, {35, 36, 40, 41})) {
            return kRowB;
        }
        if (IsOneOf(model, {12, 21, 26})) {
            return kRowC;
        }
        if (model == 38) {
            return kRowD;
        }
    }
    if (priv.familyCode == kFamily4 && model == 59) {
        return kRowC;
    }
    return kOtherModels;
}

}  // namespace

DWORD MapWatermarkType(const PrivateDevmode& priv, int type) {
    const TypeCodes& row = RowOf(priv);
    return type >= 1 && type <= 4 ? row[type - 1] : row[4];
}
