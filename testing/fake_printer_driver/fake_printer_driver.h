// The fake printer driver (fake_printer_driver.so): a graphics library and a user-interface
// library in one module, for tests of the layer and of the package. It journals what the
// graphics interface asks of it, one line each, and draws through the engine:
//   "DrvEnablePDEV <device> devmode=<name|none> landscape=<0|1> printer=<0|1> device=<0|1>"
//   "DrvCompletePDEV <n>", "DrvEnableSurface <n>", "DrvResetPDEV <old> <new>", ...
//   "DrvStartDoc <name|(none)> job=<0|1>", "DrvStartPage", "DrvSendPage", "DrvEndDoc <flags>"
//   "DrvEscape <escape in hex> pdev=<n> input=<bytes>"
//   "OutputToFile input=<bytes> <file|spooler|refused>"  escape 0x7FFD0000 hands a writable file
//                                      handle of this process (as a DWORD) or 0 for the spooler
//   "PassThrough <bytes>"              a PASSTHROUGH escape
//   "DrvLineTo 10,20 60,20", "DrvTextOut glyphs=2 fore=FF0000 opaque=0", ... the drawing hooks
//   "Event <n> ..."                    DrvDocumentEvent
//   "Sheet INIT", "Page Card PSN_APPLY", "Page Layout PSPCB_RELEASE", "Sheet DESTROY" ...
//                                      the document and device sheets (pages "Card", "Layout")
// Page n of a document writes "page n\n" to the handed file, else to the spooler; pass-through
// data within a document goes there as it is. DrvPrinterEvent counts PRINTER_EVENT_INITIALIZE
// in the printer's data ("InitializeEvents", and "InitializeWait": the milliseconds it waited
// on the clock); DrvUpgradePrinter stores "UpgradeLevel" and "OldDriverDirectory". Tests reach
// the journal and the settings through the table that FakeDriverControlTable exports.
#pragma once

#include <windows.h>

struct FakeDriverControls {
    // The journal's lines, each ended by '\n'.
    const char* (*journal)();
    void (*clearJournal)();
    // What DrvDocumentEvent answers for events without another setting (0 or 1).
    void (*answerEvents)(int answer);
    // The event that answers DOCUMENTEVENT_FAILURE; 0 for none.
    void (*failEvent)(int event);
    // The filter that DOCUMENTEVENT_QUERYFILTER answers with; a negative count answers
    // DOCUMENTEVENT_UNSUPPORTED without one.
    void (*filterEvents)(const DWORD* events, int count);
    // An escape that DOCUMENTEVENT_ENDPAGE sends back through ExtEscape with four bytes; 0 for
    // none.
    void (*escapeAtEndPage)(int escape);
    // DrvStartDoc fails.
    void (*failStartDoc)(bool fail);
    // The pass-through escape with this number (1 for the first of a document) answers -1; 0
    // for none.
    void (*failPassThrough)(int number);
    // Odd pages are held and written with the next page or at the end of the document, as a
    // card's front waits for its back.
    void (*holdFronts)(bool hold);
    // How long DrvPrinterEvent waits on the clock before it counts an initialisation, as the
    // card driver does (default 0).
    void (*waitInPrinterEvent)(DWORD milliseconds);
};

using FakeDriverControlsFunction = const FakeDriverControls* (*)();
