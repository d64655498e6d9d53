#include "language_codes.h"

#include <initializer_list>

#include "model_table.h"

namespace {

struct FullIdRow {
    std::u16string_view code;
    std::initializer_list<int> langIds;
};

const FullIdRow kFullIdRows[] = {
    {u"ara",
     {1025, 2049, 3073, 4097, 5121, 6145, 7169, 8193, 9217, 10241, 11265, 12289, 13313, 14337,
      15361, 16385}},
    {u"cht", {1028, 3076, 5124, 31748}},
    {u"chs", {2052, 4100, 30724}},
    {u"dan", {1030}},
    {u"deu", {1031, 2055, 3079, 4103, 5127}},
    {u"usa", {1033}},
    {u"spa", {1034,  2058,  3082,  4106,  5130,  6154,  7178,  8202,  9226,  10250, 11274,
              12298, 13322, 14346, 15370, 16394, 17418, 18442, 19466, 20490, 21514}},
    {u"fra", {1036, 2060, 3084, 4108, 5132, 6156}},
    {u"ita", {1040, 2064}},
    {u"jpn", {1041}},
    {u"kor", {1042}},
    {u"plk", {1045}},
    {u"por", {1046, 2070}},
    {u"rom", {1048}},
    {u"rus", {1049}},
    {u"tur", {1055}},
};

struct PrimaryIdRow {
    int primaryId;
    std::u16string_view code;
};

constexpr PrimaryIdRow kPrimaryIdRows[] = {
    {4, u"chs"},  {6, u"dan"},  {7, u"deu"},  {10, u"spa"}, {12, u"fra"},
    {16, u"ita"}, {17, u"jpn"}, {18, u"kor"}, {21, u"plk"}, {22, u"por"},
    {24, u"rom"}, {25, u"rus"}, {31, u"tur"},
};

constexpr LANGID kFirstFullLangId = 32;

}  // namespace

std::u16string_view LanguageCodeOf(LANGID langId) {
    for (const FullIdRow& row : kFullIdRows) {
        if (IsOneOf(langId, row.langIds)) {
            return row.code;
        }
    }
    if (langId < kFirstFullLangId) {
        for (const PrimaryIdRow& row : kPrimaryIdRows) {
            if (row.primaryId == langId) {
                return row.code;
            }
        }
    }
    return u"eng";
}
