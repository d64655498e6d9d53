// The single settings that are rectangles on the card: overcoat areas and user holes, resin
// areas, the erase area and colour-correction areas. A rectangle is four words, x, width, y and
// height, none negative, moved into the card.
#pragma once

#include "setting_fields.h"

// w1 side, w2 kind (0 area, 1 user hole), w3 index 0 or 1, w4 to w7 the rectangle.
LONG SetOvercoatArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&);
LONG GetOvercoatArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&, BYTE* answer);
// w1 side, w2 index 0 to 9, w3 to w6 the rectangle.
LONG SetResinArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&);
LONG GetResinArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&, BYTE* answer);
// w1 to w4 the rectangle.
LONG SetEraseArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&);
LONG GetEraseArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&, BYTE* answer);
// w1 side, w2 index 0 to 4, w3 the colour-match choice, w4 to w7 the rectangle.
LONG SetCorrectionArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&);
LONG GetCorrectionArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&,
                       BYTE* answer);
