// The fake driver's control table (see fake_printer_driver.h).
#include <algorithm>

#include <platform_extensions.h>

#include "driver_state.h"
#include "fake_printer_driver.h"

DLLEXPORT const FakeDriverControls* FakeDriverControlTable() {
    using fake_driver::Driver;
    static const FakeDriverControls controls{
        [] { return Driver().journal.c_str(); },
        [] { Driver().journal.clear(); },
        [](int answer) { Driver().settings.answer = answer; },
        [](int event) { Driver().settings.failingEvent = event; },
        [](const DWORD* events, int count) {
            Driver().settings.answersFilter = count >= 0;
            Driver().settings.filter.assign(events, events + std::max(count, 0));
        },
        [](int escape) { Driver().settings.escapeAtEndPage = escape; },
        [](bool fail) { Driver().settings.failStartDoc = fail; },
        [](int number) { Driver().settings.failingPassThrough = number; },
        [](bool hold) { Driver().settings.holdFronts = hold; },
        [](DWORD milliseconds) { Driver().settings.printerEventWait = milliseconds; },
    };
    return &controls;
}
