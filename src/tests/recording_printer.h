// A printer whose user-interface library is the real cvaui and whose graphics library is the
// recording graphics driver, installed in the test root as an installer would, with the jobs it
// printed kept in its queue.
#pragma once

#include <string>
#include <vector>

#include "recording_graphics_driver.h"
#include "windows.h"
#include "winspool.h"

inline constexpr char16_t kRecordingPrinterName[] = u"Card Printer";

struct SpooledJob {
    DWORD id;
    std::u16string document;
    std::u16string datatype;
    DWORD totalPages;
    std::string contents;  // the job's spool file
};

class RecordingPrinter {
public:
    // Installs the printer (initialised by the real cvaui's printer event, which waits on the
    // clock: use the virtual clock).
    RecordingPrinter();
    ~RecordingPrinter();
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;

    const RecordingDriverControls& Driver() const { return *controls_; }
    // The journal's lines that begin with `prefix`.
    std::vector<std::string> JournalOf(const std::string& prefix) const;

    // Printer data, written with all access.
    void SetDword(std::u16string name, DWORD value) const;
    void SetText(std::u16string name, std::u16string text) const;

    // The printer's queue in order, once the spooler is idle.
    std::vector<SpooledJob> Jobs() const;

private:
    HMODULE module_ = nullptr;
    const RecordingDriverControls* controls_ = nullptr;
};
