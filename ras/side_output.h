// The writing of rendered card sides into the job, in the order the printer takes them: a
// front that waits for its back is held, and written before the back once the back is done.
#pragma once

#include "pdev.h"

// After a side has been rendered: nothing for a held front; the held front and then the back
// for the back of a two-sided card; otherwise the side itself.
void WriteRenderedSides(PDEV& pdev);

// A front still held when the document ends is written as a one-sided card.
void WriteHeldFront(PDEV& pdev);
