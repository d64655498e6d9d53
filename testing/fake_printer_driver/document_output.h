// The fake driver's documents, pages and escapes: what reaches the job.
#pragma once

#include <winddi.h>

namespace fake_driver {

BOOL APIENTRY StartDoc(SURFOBJ* surface, LPWSTR name, DWORD jobId);
BOOL APIENTRY StartPage(SURFOBJ* surface);
BOOL APIENTRY SendPage(SURFOBJ* surface);
BOOL APIENTRY EndDoc(SURFOBJ* surface, FLONG flags);
ULONG APIENTRY Escape(SURFOBJ* surface, ULONG escape, ULONG inputSize, PVOID input, ULONG, PVOID);
ULONG APIENTRY DrawEscape(SURFOBJ*, ULONG escape, CLIPOBJ* clip, RECTL*, ULONG inputSize, PVOID);

}  // namespace fake_driver
