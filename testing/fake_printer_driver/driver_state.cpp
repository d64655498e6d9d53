#include "driver_state.h"

#include <cstdio>

#include <winspool.h>

namespace fake_driver {

State& Driver() {
    static State state;
    return state;
}

void Note(const std::string& line) {
    std::lock_guard lock(Driver().mutex);
    Driver().journal += line + "\n";
}

std::string Narrow(LPCWSTR text) {
    std::string narrow;
    for (; text && *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

std::string Hex(ULONG value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%X", value);
    return text;
}

Pdev& PdevOf(SURFOBJ* surface) {
    return *reinterpret_cast<Pdev*>(surface->dhpdev);
}

BOOL Write(Pdev& pdev, const void* data, DWORD size) {
    DWORD written = 0;
    const BOOL done = pdev.outputFile
                          ? WriteFile(pdev.outputFile, data, size, &written, nullptr)
                          : WritePrinter(pdev.printer, const_cast<void*>(data), size, &written);
    return done && written == size;
}

}  // namespace fake_driver
