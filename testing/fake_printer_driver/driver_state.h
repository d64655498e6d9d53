// The fake printer driver's journal, settings and PDEVs (see fake_printer_driver.h).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <winddi.h>
#include <windows.h>

namespace fake_driver {

struct Settings {
    int answer = 1;
    int failingEvent = 0;
    std::vector<DWORD> filter;
    bool answersFilter = false;
    int escapeAtEndPage = 0;
    bool failStartDoc = false;
    int failingPassThrough = 0;
    bool holdFronts = false;
    DWORD printerEventWait = 0;
};

struct State {
    std::mutex mutex;
    std::string journal;
    Settings settings;
    int pdevsMade = 0;
};

State& Driver();
// Adds a line to the journal.
void Note(const std::string& line);

std::string Narrow(LPCWSTR text);
std::string Hex(ULONG value);

struct Pdev {
    int serial = 0;
    HDEV device = nullptr;
    HPALETTE palette = nullptr;
    HSURF surface = nullptr;
    SIZEL page{};
    HANDLE printer = nullptr;
    HANDLE outputFile = nullptr;  // a file handed by escape; null: the spooler
    bool inDocument = false;
    int pagesSent = 0;
    int passThroughs = 0;
    std::string heldFront;
};

Pdev& PdevOf(SURFOBJ* surface);
// Writes job data to the handed file, else through the printer handle to the spooler.
BOOL Write(Pdev& pdev, const void* data, DWORD size);

}  // namespace fake_driver
