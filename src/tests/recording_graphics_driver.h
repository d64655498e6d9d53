// The recording graphics driver (recording_graphics_driver.so): a printer graphics library that
// records the documents, pages and escapes it receives, one journal line each:
//   "StartDoc <name>"                  the document
//   "OutputToFile input=<n> <target>"  escape 0x7FFD0000: target "file" (a writable file handle
//                                      of this process), "spooler" (0) or "refused"
//   "PassThrough <n>"                  a pass-through escape with n data bytes
//   "EndDoc <flags>"
// Page k of a document writes "page k\n" to the handed file, else to the spooler. Pass-through
// data goes to the spooler as it is. Tests reach the journal and the settings through the table
// that RecordingDriverControlTable exports.
#pragma once

#include "base/win_types.h"

struct RecordingDriverControls {
    const char* (*journal)();
    void (*clearJournal)();
    // DrvStartDoc fails.
    void (*failStartDoc)(bool fail);
    // The pass-through escape with this number (1 for the first of a document) answers -1;
    // 0 for none.
    void (*failPassThrough)(int number);
    // Odd pages are held and written with the next page or at the end of the document, as a
    // card's front waits for its back.
    void (*holdFronts)(bool hold);
};

using RecordingDriverControlsFunction = const RecordingDriverControls* (*)();
