// The supported driver names with their model codes, the family of a model and the model
// groups that behaviour branches on.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include <windows.h>

constexpr SHORT kFamily1 = 1;
constexpr SHORT kFamily3 = 3;
constexpr SHORT kFamily4 = 4;

// The model given to a name that is not in the table, and to no name.
constexpr SHORT kFallbackModelCode = 7;

struct ModelEntry {
    std::u16string_view driverName;
    SHORT modelCode;
};

// The 56 driver names in the order in which they are compared.
std::span<const ModelEntry> ModelTable();

// The model code of a driver name (exact, case-sensitive); nothing when it is not listed.
std::optional<SHORT> FindModelCode(std::u16string_view driverName);

// Codes 0, 1 and 7-60; 2-6 belong to no driver name.
bool IsAssignedModelCode(int modelCode);
// 1 for models 0 and 1, 4 for 57-60, 3 for every other code.
SHORT FamilyOfModel(int modelCode);

bool IsTarvoModel(int modelCode);
bool IsFamilyOneModel(int modelCode);
bool IsExtendedSizeModel(int modelCode);
bool IsSingleSidedModel(int modelCode);
bool IsOsprelProModel(int modelCode);
bool IsBaltremModel(int modelCode);
bool IsBaltremPlusModel(int modelCode);
bool IsRewritableModel(int modelCode);

inline bool IsOneOf(int value, std::initializer_list<int> values) {
    for (int candidate : values) {
        if (candidate == value) {
            return true;
        }
    }
    return false;
}
