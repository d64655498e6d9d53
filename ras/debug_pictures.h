// Pictures of the driver's work for people: while the pages of printer DCs are being saved
// (the environment variable PLATFORM_SAVE_PAGES names a directory), each side's object map is
// saved beside them.
#pragma once

#include "pdev.h"

// Saves the side's object map as "page-<N>-objects.png", one colour per kind
// (docs/object-map.md); nothing without a map or a directory.
void SaveObjectMapPicture(const PDEV& pdev);
