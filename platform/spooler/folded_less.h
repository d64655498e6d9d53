// Printer, port and monitor names compare without regard to case, as the system compares them.
#pragma once

#include <string>

#include <msvcrt.h>

namespace platform::spooler {

struct FoldedLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    }
};

}  // namespace platform::spooler
