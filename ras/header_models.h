// The model groups that the card job header branches on.
#pragma once

#include "driver_devmode.h"
#include "model_table.h"

constexpr SHORT kFamily2 = 2;

inline bool IsFamily3Model(const PrivateDevmode& priv, std::initializer_list<int> models) {
    return priv.familyCode == kFamily3 && IsOneOf(priv.modelCode, models);
}

// Family-3 models that take no print speed but a slow-print word.
inline bool IsSpeedExemptModel(const PrivateDevmode& priv) {
    return IsFamily3Model(priv, {10, 17, 20, 21, 22, 30, 31, 38, 40, 41, 47, 50, 56});
}

// Family-3 models that always send their coercivity.
inline bool IsCoercivityModel(const PrivateDevmode& priv) {
    return priv.familyCode == kFamily3 && priv.modelCode >= 7 && priv.modelCode <= 56 &&
           !IsSpeedExemptModel(priv);
}

// Family-3 models whose watermark type goes through MapWatermarkType.
inline bool IsMappedWatermarkModel(const PrivateDevmode& priv) {
    return IsFamily3Model(
        priv, {10, 11, 17, 18, 19, 20, 21, 22, 28, 30, 31, 35, 36, 38, 40, 41, 47, 50, 56});
}

// Family-3 models whose custom-key flag comes from the watermark type.
inline bool IsTypeFlagModel(const PrivateDevmode& priv) {
    return IsFamily3Model(priv, {13, 14, 29, 54, 55});
}

// The family-2 model that speaks like family 1 in parts of the header.
inline bool IsFamily2Model5(const PrivateDevmode& priv) {
    return priv.familyCode == kFamily2 && priv.modelCode == 5;
}

// The family-1 laminator model's job that only laminates.
inline bool IsLaminateOnlyLaminatorJob(const PrivateDevmode& priv) {
    return priv.familyCode == kFamily1 && priv.modelCode == 0 && priv.familyOneModel == 3 &&
           priv.laminateOnly;
}

// A job that prints no image: it encodes or laminates only.
inline bool PrintsNoImage(const PrivateDevmode& priv) {
    return priv.encodeOnly || priv.laminateOnly;
}
