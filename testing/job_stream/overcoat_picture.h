// Where a side's overcoat goes, as its job lays it out: the card white, the overcoat areas
// pale blue, and the holes left in them outlined in red.
#pragma once

#include "card_job.h"
#include "png_picture.h"

namespace job_stream {

// From the side's OVR, PCT, NCT, WID and HGT commands; a side without OVR ON is all white.
Picture OvercoatPicture(const CardJobSide& side);

// A reverse-transfer card is covered whole: its job names no areas or holes.
Picture TarvoOvercoatPicture();

}  // namespace job_stream
