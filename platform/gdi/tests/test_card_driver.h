// The test card driver (test_card_driver.so): a graphics library and a user-interface library
// in one module. It journals every entry point the graphics interface calls, one line each
// ("DrvStartPage", "Event 7", "DrvLineTo 10,20 60,20"), and draws through the engine. Tests
// reach its journal and settings through the table that TestDriverControlTable exports.
#pragma once

#include "base/win_types.h"

struct TestDriverControls {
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
};

using TestDriverControlsFunction = const TestDriverControls* (*)();
