// Sharpening of a colour plane before its lines are sent.
#pragma once

#include <windows.h>

#include "plane.h"

constexpr BYTE kSixBitMaximum = 63;
constexpr BYTE kEightBitMaximum = 255;

// Applies the strength's kernel [-a, c, -a] / b first down every column (rows 1 to height - 2)
// and then along every row (columns 1 to width - 2), each pass from the values before it;
// results are held between 0 and `maximum`. Strengths -1 to 2 sharpen; any other leaves the
// plane as it is.
void Sharpen(const Plane& plane, SHORT strength, BYTE maximum);
