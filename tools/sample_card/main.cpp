// The sample card application: prints the sample ID card on a printer.
//   sample_card <printer name> [--output FILE]
#include <filesystem>
#include <iostream>
#include <string>

#include <platform_extensions.h>

#include "sample_card_print.h"

int main(int argc, char** argv) {
    std::u16string printer;
    std::u16string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--output" && i + 1 < argc) {
            output = platform::WindowsPath(std::filesystem::absolute(argv[++i]));
        } else if (printer.empty() && !arg.starts_with("-")) {
            printer = platform::Utf8ToUtf16(arg);
        } else {
            printer.clear();
            break;
        }
    }
    if (printer.empty()) {
        std::cerr << "usage: sample_card <printer name> [--output FILE]\n";
        return 2;
    }
    const DWORD jobId = PrintSampleCard(printer, output);
    if (jobId == 0) {
        std::cerr << "sample_card: printing failed (error " << GetLastError() << ")\n";
        return 1;
    }
    std::cout << "sample_card: job " << jobId << " printed on \"" << platform::Utf16ToUtf8(printer)
              << "\"\n";
    return 0;
}
