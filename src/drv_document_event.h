// The document events of the graphics interface: the DEVMODE of a new DC is kept and multi-card
// documents of outside card applications are split into one spool job per card.
#pragma once

#include <winddiui.h>
#include <windows.h>

// Answers DOCUMENTEVENT_QUERYFILTER with the six events it handles: CREATEDCPRE, STARTPAGE,
// ENDPAGE, ENDDOCPOST, ABORTDOC and DELETEDC. Every other event answers
// DOCUMENTEVENT_UNSUPPORTED.
DLLEXPORT int DrvDocumentEvent(HANDLE printer, HDC hdc, int event, ULONG inputSize, PVOID input,
                               ULONG outputSize, PVOID output);
