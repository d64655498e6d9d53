#include "picture_catalogue.h"

#include <algorithm>
#include <set>

namespace bitmap_art {
namespace {

struct Size {
    int width;
    int height;
    int bitCount;
};

// The ids that the driver's pages load, by group (in the order of Groups()).
const std::vector<std::vector<int>> kPageIds = {
    {10760, 10838, 10839, 11002, 11004, 11005, 11006, 11007, 11051, 11052, 11053},
    {11146, 11147, 11148},
    {11230, 11231, 11232, 11233},
    {11632, 11634},
    {11961, 11962, 11963, 11964, 11965, 11966, 11967, 11968, 11969, 11970, 11971,
     11972, 11973, 11974, 11975, 11976, 11977, 11980, 11981, 11985, 11996},
    {12000, 12001, 12002, 12003, 12004, 12005, 12006, 12007, 12008, 12009, 12010, 12011, 12012,
     12013, 12014, 12015, 12016, 12020, 12039},
    {12180, 12181, 12182, 12183, 12190, 12191, 12192, 12193},
    {12220, 12221, 12222, 12223, 12224, 12225, 12226, 12227, 12228, 12229, 12230, 12231, 12232,
     12233, 12234, 12235, 12236, 12237},
    {12302, 12303, 12320, 12321},
    {20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008, 20009, 20010, 20011, 20012, 20013,
     20014, 20024, 20025, 20026, 20027, 20029},
    {23043, 23044, 23045, 23072, 23077, 23078, 23079, 23080, 23081, 23082, 23083, 23084, 23088,
     23090, 23093, 23094, 23096, 23098, 23099},
    {23100, 23101, 23102, 23103, 23104, 23105, 23106, 23107, 23109, 23110, 23111, 23112, 23113,
     23114, 23115, 23122, 23123, 23124, 23126, 23127, 23128, 23129, 23130, 23131, 23132, 23134,
     23135, 23136, 23137, 23138, 23139, 23140, 23141, 23143, 23144, 23146, 23147, 23149, 23150,
     23152, 23153, 23155, 23156, 23157, 23158, 23159, 23160, 23161, 23162, 23163, 23164, 23165,
     23166, 23167, 23168, 23169, 23170, 23171, 23172, 23174, 23175, 23177, 23178, 23179, 23180,
     23181, 23182, 23183, 23184, 23185, 23186, 23187, 23188, 23189, 23190, 23191, 23192, 23193},
    {23450, 23451, 23452, 23453, 23454, 23455, 23500, 23501, 23502, 23503, 23504, 23505,
     23506, 23507, 23508, 23509, 23510, 23511, 23512, 23550, 23551, 23552, 23553, 23554,
     23555, 23556, 23557, 23558, 23559, 23560, 23600, 23601, 23602, 23603, 23604, 23650,
     23651, 23652, 23653, 23654, 23655, 23656, 23657, 23658, 23659, 23660, 23661, 23662,
     23663, 23664, 23665, 23666, 23667, 23668, 23669, 23670},
    {24111, 24112, 24113, 24114, 24116, 24118, 24120, 24122, 24124, 24126, 24128,
     24130, 24134, 24136, 24138, 24140, 24142, 24143, 24144, 24146, 24148, 24150,
     24152, 24154, 24156, 24158, 24160, 24162, 24164, 24166, 24172, 24174, 24176},
    {24297},
    {24301, 24302, 24303, 24304, 24305, 24306, 24307, 24310, 24311, 24312, 24313, 24314,
     24315, 24316, 24317, 24318, 24319, 24320, 24321, 24322, 24323, 24324, 24325, 24330,
     24331, 24332, 24333, 24334, 24338, 24339, 24340, 24341, 24342, 24350, 24351, 24352,
     24353, 24360, 24361, 24362, 24363, 24364, 24365, 24366, 24370, 24371, 24372, 24373,
     24374, 24375, 24376, 24377, 24378, 24379, 24380, 24381, 24382, 24383, 24384, 24385,
     24386, 24387, 24388, 24389, 24390, 24391, 24392, 24393, 24394},
    {24420, 24421, 24422, 24423, 24424, 24425, 24426, 24427, 24428, 24429, 24430, 24480, 24481,
     24482},
    {24510, 24511, 24512, 24513, 24514, 24515, 24530, 24532, 24534, 24536,
     24538, 24540, 24542, 24544, 24546, 24548, 24550, 24552, 24554, 24556,
     24558, 24560, 24562, 24564, 24566, 24568, 24570, 24572, 24574, 24576,
     24578, 24580, 24582, 24584, 24588, 24590, 24592, 24594, 24595, 24598},
    {24600, 24602, 24604, 24606, 24608, 24610, 24612, 24614, 24616, 24618, 24620, 24622,
     24624, 24626, 24628, 24630, 24631, 24634, 24635, 24636, 24637, 24638, 24650, 24652,
     24654, 24656, 24658, 24660, 24662, 24664, 24666, 24668, 24670, 24672, 24674, 24676},
};

Size Cycle(std::initializer_list<Size> sizes, int index) {
    return sizes.begin()[index % sizes.size()];
}

Size GaugeSize(int id) {
    switch (id) {
        case 10838:
            return {56, 56, 8};  // labelled stripe-card icon
        case 10839:
            return {141, 95, 24};
        case 11002:
        case 11004:
            return {24, 22, 24};  // folder icons
        case 11005:
        case 11006:
        case 11007:
            return {59, 51, 24};
        case 11051:
        case 11052:
        case 11053:
            return {110, 67, 24};
        default:
            return {142, 95, 24};
    }
}

Size SizeOf(Group group, int id, int index) {
    switch (group) {
        case Group::kGauges:
            return GaugeSize(id);
        case Group::kSampleCards:
            return Cycle({{200, 129, 24}, {200, 132, 24}, {265, 172, 24}}, index);
        case Group::kRewritableIcons:
            return Cycle({{56, 56, 24}, {64, 64, 24}, {72, 74, 24}, {81, 85, 24}}, index);
        case Group::kMarks:
            return {32, 18, 4};
        case Group::kWatermarkKeys:
            return Cycle({{56, 56, 24}, {60, 60, 24}, {60, 57, 24}, {120, 75, 24}}, index);
        case Group::kWatermarkPreviews:
            return Cycle({{142, 95, 24}, {142, 97, 24}}, index);
        case Group::kPatchMarkers: {
            const int side = 21 + (index % 4) * 23 / 3;
            return {side, side, 24};
        }
        case Group::kNavigationGradients:
            return Cycle({{197, 47, 24}, {259, 67, 24}, {321, 87, 24}}, index / 6);
        case Group::kColourAdjustment:
            if (index < 2)
                return {150, 97, 8};
            return index < 4 ? Size{454, 97, 24} : Size{20, 20, 24};
        case Group::kAboutAndDiagrams:
            return Cycle({{344, 180, 24}, {353, 186, 8}}, index);
        case Group::kTestPictures:
            return index < 3 ? Size{128, 85, 24} : Size{25, 31, 24};
        case Group::kLogoBanners:
            return Cycle({{426, 125, 24},
                          {400, 84, 24},
                          {120, 33, 24},
                          {426, 125, 8},
                          {400, 84, 8},
                          {120, 33, 8}},
                         index);
        case Group::kPrinters:
            return Cycle({{145, 132, 24}, {146, 125, 24}, {160, 132, 24}}, index);
        case Group::kNamePlates:
            return Cycle({{88, 30, 24}, {152, 30, 24}}, index);
        case Group::kCardTypeDiagrams:
            return Cycle({{214, 142, 24}, {287, 165, 24}}, index);
        case Group::kNavigationArt:
            return id >= 24350 ? Size{222, 87, 24} : Size{76, 50, 32};
        case Group::kCardPreviews:
            return {142, 95, 24};
        case Group::kBlendedNavigation:
            return id <= 24515 ? Size{92, 29, 32} : Size{76, 50, 32};
        case Group::kBlendedPictures:
            if (id < 24650)
                return {76, 50, 32};
            return id % 4 == 0 ? Size{105, 105, 24} : Size{167, 105, 24};
    }
    return {0, 0, 0};
}

// The page ids of a group and, after them, the lowest free ids of its range up to its count.
std::vector<int> GroupIds(const GroupRange& range, const std::vector<int>& pageIds) {
    std::set<int> ids(pageIds.begin(), pageIds.end());
    for (int id = range.firstId; static_cast<int>(ids.size()) < range.count; ++id)
        ids.insert(id);
    return {ids.begin(), ids.end()};
}

}  // namespace

const std::vector<GroupRange>& Groups() {
    static const std::vector<GroupRange> groups = {
        {Group::kGauges, 10760, 11053, 11},
        {Group::kSampleCards, 11146, 11148, 3},
        {Group::kRewritableIcons, 11230, 11233, 4},
        {Group::kMarks, 11632, 11634, 2},
        {Group::kWatermarkKeys, 11961, 11996, 29},
        {Group::kWatermarkPreviews, 12000, 12045, 43},
        {Group::kPatchMarkers, 12180, 12193, 8},
        {Group::kNavigationGradients, 12220, 12237, 18},
        {Group::kColourAdjustment, 12302, 12341, 8},
        {Group::kAboutAndDiagrams, 20001, 20029, 19},
        {Group::kTestPictures, 23043, 23099, 24},
        {Group::kLogoBanners, 23100, 23193, 87},
        {Group::kPrinters, 23450, 23670, 56},
        {Group::kNamePlates, 24111, 24176, 33},
        {Group::kCardTypeDiagrams, 24297, 24299, 3},
        {Group::kNavigationArt, 24300, 24394, 71},
        {Group::kCardPreviews, 24420, 24482, 14},
        {Group::kBlendedNavigation, 24510, 24598, 40},
        {Group::kBlendedPictures, 24600, 24676, 38},
    };
    return groups;
}

const std::vector<Picture>& Catalogue() {
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> all;
        for (size_t g = 0; g < Groups().size(); ++g) {
            const GroupRange& range = Groups()[g];
            const std::vector<int> ids = GroupIds(range, kPageIds[g]);
            for (size_t i = 0; i < ids.size(); ++i) {
                const int index = static_cast<int>(i);
                const Size size = SizeOf(range.group, ids[i], index);
                all.push_back({ids[i], range.group, size.width, size.height, size.bitCount, index});
            }
        }
        return all;
    }();
    return pictures;
}

}  // namespace bitmap_art
