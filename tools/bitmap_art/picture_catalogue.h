// The pictures of the bitmap module: every id with its group, size and colour depth.
#pragma once

#include <string>
#include <vector>

namespace bitmap_art {

enum class Group {
    kGauges,             // gauges, magnetic-stripe icon and card, folder icons
    kSampleCards,        // sample card designs
    kRewritableIcons,    // rewritable-card icons
    kMarks,              // tick and arrow
    kWatermarkKeys,      // key shapes on the green key colour
    kWatermarkPreviews,  // card previews with a watermark key
    kPatchMarkers,       // patch-position markers, grey and yellow
    kNavigationGradients,
    kColourAdjustment,  // rainbow, colour dots, state icons
    kAboutAndDiagrams,  // About pictures, card-size and image-position diagrams
    kTestPictures,      // ramps, orientation letters, offset arrows
    kLogoBanners,
    kPrinters,  // printer pictures
    kNamePlates,
    kCardTypeDiagrams,
    kNavigationArt,      // printers with name plates, option icons
    kCardPreviews,       // orientation letters, blank cards, layouts, colour formats
    kBlendedNavigation,  // alpha-blended navigation pictures
    kBlendedPictures,    // alpha-blended printers, icons, photographs, sample card, gold patch
};

struct Picture {
    int id;
    Group group;
    int width;
    int height;
    int bitCount;  // 4, 8, 24 or 32
    int index;     // place within its group, from 0
};

struct GroupRange {
    Group group;
    int firstId;
    int lastId;
    int count;
};

// The groups in id order.
const std::vector<GroupRange>& Groups();

// Every picture in id order: the ids the pages use, then further ids of the group's range up
// to the group's count.
const std::vector<Picture>& Catalogue();

}  // namespace bitmap_art
