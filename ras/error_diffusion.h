// Error diffusion of a grey K plane into full dots, with randomised thresholds along its edges.
// The threshold sequence restarts for every plane, so equal planes give equal dots.
#pragma once

#include "plane.h"

// Every value of the plane becomes 0 or 255; high values become 255, and 0 and 255 stay.
void ErrorDiffuse(const Plane& grey);
