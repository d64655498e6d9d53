// The language module as one card job header uses it: a reference of the header's own (never
// the module that another PDEV or the user-interface library holds), the printer's language
// code copied into the PDEV, and the message shown when magnetic data is missing.
#pragma once

#include <string>

#include "pdev.h"

class HeaderLanguage {
public:
    HeaderLanguage();
    ~HeaderLanguage();
    HeaderLanguage(const HeaderLanguage&) = delete;
    HeaderLanguage& operator=(const HeaderLanguage&) = delete;

    bool Loaded() const { return module_ != nullptr; }
    // The text of the id; empty when the module has none.
    std::u16string Text(UINT id) const;

private:
    HMODULE module_;
};

// The printer's language code (text 4000), in ANSI and at most 20 bytes, into the PDEV.
void KeepPrinterLanguage(PDEV& pdev, const HeaderLanguage& language);

// Tells the user of the active console session, without waiting, that no magnetic data was
// provided to encode; nothing without an active console session.
void ShowNoMagneticDataMessage(const HeaderLanguage& language);

// A header that cannot be written stops the job: nothing more is written, the job shows an
// error and a debug line says why.
void StopJobWithoutLanguage(PDEV& pdev);
