// The spool job that carries raw data to the printer unchanged: a document that the graphics
// library recognises by its name, with the data in pass-through escapes.
#pragma once

#include <span>

#include <windows.h>

inline constexpr WCHAR kRawDataDocumentName[] =
    u"Printer Data db936dfc-3cb6-45aa-8a1b-706938529361";

// The most data bytes one pass-through escape carries after its u16 byte count.
constexpr size_t kPassThroughChunk = 32768;

// Prints `data` on the printer as a "RAW" document of pass-through escapes. FALSE, with the
// last error, when the DC, the document, an escape or its end fails; a started document is then
// aborted.
BOOL SendRawDataJob(const WCHAR* printerName, std::span<const BYTE> data);
