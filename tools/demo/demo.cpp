// The demo: through the spooler service of its root (started when none runs) it installs a
// printer for a driver name, asks the driver for its default settings, shows them and writes
// the DEVMODE's bytes to a file, shows what the driver says the printer can do, then prints the
// sample card on the printer and on a printer of the other kind (reverse transfer beside a card
// printer), reads each job back and saves the page, the driver's object map and the job's
// panels, overcoat layout and previews as pictures; last it saves the card page of the language
// module of the user's language (or the one asked for), with its texts, as a picture.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

#include "capabilities_report.h"
#include "driver_devmode.h"
#include "job_pictures.h"
#include "model_table.h"
#include "printer_install.h"
#include "sample_card_print.h"
#include "sample_page.h"
#include "settings_report.h"
#include "spooler_service_start.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kPrinterName[] = u"Demo Card Printer";
constexpr DWORD kDriverDefault = 4;  // DrvConvertDevMode mode
// The driver initialises a new printer for 10 seconds.
constexpr DWORD kSpoolerPatience = 60000;

using ConvertDevMode = BOOL (*)(LPWSTR, PDEVMODEW, PDEVMODEW, PLONG, DWORD);

struct Options {
    std::string driverName = "Corvanta Baltrem (V2)";
    fs::path outDir = "out";
    std::string language;  // a language module's code; empty: the user's
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (arg == "--language" && i + 1 < argc) {
            options.language = argv[++i];
            if (demo::LocaleOfLanguageCode(options.language) == 0)
                return false;
        } else if (arg.starts_with("-")) {
            return false;
        } else {
            options.driverName = arg;
        }
    }
    return true;
}

std::u16string DriverOf(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 1, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (needed == 0 || !GetPrinterDriverW(printer, nullptr, 1, info.data(), needed, &needed)) {
        return {};
    }
    return reinterpret_cast<const DRIVER_INFO_1W*>(info.data())->pName;
}

// Installs a demo printer with the driver; one left by an earlier run with the same driver
// is kept, one with another driver replaced.
bool InstallDemoPrinter(std::u16string name, const std::u16string& driverName) {
    HANDLE old = nullptr;
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterW(name.data(), &old, &all)) {
        const bool same = DriverOf(old) == driverName;
        if (!same)
            DeletePrinter(old);
        ClosePrinter(old);
        if (same)
            return true;
    }
    std::cout << "Installing the printer; the driver initialises it (10 seconds)...\n";
    return tools::InstallPrinter({name, driverName, u"FILE:"}) &&
           tools::WaitForSpooler(name, kSpoolerPatience);
}

// The printer's user-interface library, loaded from the driver directory as a program would.
HMODULE LoadDriverUi(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (needed == 0 || !GetPrinterDriverW(printer, nullptr, 2, info.data(), needed, &needed)) {
        return nullptr;
    }
    return LoadLibraryW(reinterpret_cast<const DRIVER_INFO_2W*>(info.data())->pConfigFile);
}

bool WriteBytes(const fs::path& file, const DriverDevmode& devmode) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&devmode), sizeof devmode);
    return static_cast<bool>(out);
}

// The picture of the job's first page that the layer saved in `directory`.
fs::path PagePicture(const fs::path& directory, DWORD jobId) {
    const std::string ending = "-job" + std::to_string(jobId) + "-page1.png";
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename().string().ends_with(ending)) {
            return entry.path();
        }
    }
    return {};
}

// The job's file read back with the job-stream reader, its panels, overcoat layout and
// previews saved as pictures beside it.
bool SaveJobPictures(const fs::path& job, const fs::path& directory, const std::string& stem) {
    std::ifstream in(job, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    try {
        std::cout << "  the job read back (" << bytes.size() << " bytes), as pictures:\n";
        for (const fs::path& picture : job_stream::SaveJobPictures(bytes, directory, stem + "-")) {
            std::cout << "                        " << picture.string() << '\n';
        }
        return true;
    } catch (const std::exception& error) {
        std::cerr << "demo: the job " << job.string() << " does not read back: " << error.what()
                  << '\n';
        return false;
    }
}

// Prints the sample card with the pages of printer DCs (and so the driver's object maps)
// saved as pictures in `directory`; the job itself goes to <stem>.prn there and is read back.
bool PrintSampleCardWithPictures(const std::u16string& printer, const fs::path& directory,
                                 const std::string& stem) {
    fs::create_directories(directory);
    setenv("PLATFORM_SAVE_PAGES", directory.c_str(), 1);
    const fs::path jobFile = directory / (stem + ".prn");
    const DWORD jobId = PrintSampleCard(printer, platform::WindowsPath(jobFile));
    if (jobId == 0) {
        std::cerr << "demo: the sample card was not printed (error " << GetLastError() << ")\n";
        return false;
    }
    tools::WaitForSpooler(printer, kSpoolerPatience);
    const fs::path objects = directory / (stem + "-objects.png");
    std::error_code error;
    fs::rename(directory / "page-1-objects.png", objects, error);
    std::cout << "\nThe sample card was printed on \"" << platform::Utf16ToUtf8(printer)
              << "\" as job " << jobId << " into " << jobFile.string() << ".\n"
              << "  the page as drawn:    " << PagePicture(directory, jobId).string() << '\n'
              << "  the driver's object map (docs/object-map.md has the colours):\n"
              << "                        " << objects.string() << '\n';
    return SaveJobPictures(jobFile, directory, stem);
}

// The printer of the other kind: a reverse-transfer printer beside a card printer, and the
// reverse.
struct OtherPrinter {
    std::u16string name;
    std::u16string driver;
    std::string stem;
};

OtherPrinter OtherPrinterOf(const DriverDevmode& devmode) {
    if (devmode.priv.familyCode == kFamily4) {
        return {u"Demo Baltrem Printer", u"Corvanta Baltrem (V2)", "sample-card-baltrem"};
    }
    return {u"Demo Tarvo Printer", u"Corvanta Tarvo (V2)", "sample-card-tarvo"};
}

// Copies the contact sheet of the bitmap module's pictures, drawn by the build, into `directory`.
void CopyBitmapContactSheet(const fs::path& directory) {
    const fs::path copy = directory / "cvabmps-contact-sheet.png";
    std::error_code error;
    fs::copy_file(BITMAP_CONTACT_SHEET, copy, fs::copy_options::overwrite_existing, error);
    if (error)
        std::cerr << "demo: cannot copy the bitmap module's contact sheet: " << error.message()
                  << '\n';
    else
        std::cout << "  the bitmap module's pictures: " << copy.string() << '\n';
}

bool SaveSamplePage(PrivateDevmode& priv, const fs::path& directory) {
    const fs::path file = directory / ("sample-page-" + demo::UserLanguageCode() + ".png");
    std::string error;
    if (!demo::SaveSamplePage(priv, file, error)) {
        std::cerr << "demo: cannot save the sample page: " << error << '\n';
        return false;
    }
    std::cout << "  the card page in the user's language: " << file.string() << '\n';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr
            << "usage: demo [driver name] [--out DIR] [--language CODE]\n"
               "  CODE: ara chs cht dan deu eng fra ita jpn kor plk por rom rus spa tur usa\n";
        return 2;
    }
    if (!options.language.empty())
        platform::SetUserLocale(demo::LocaleOfLanguageCode(options.language));
    if (!demo::EnsureSpoolerService(std::cout)) {
        std::cerr << "demo: cannot start the spooler service\n";
        return 1;
    }
    const std::u16string driverName = platform::Utf8ToUtf16(options.driverName);
    if (!InstallDemoPrinter(kPrinterName, driverName)) {
        std::cerr << "demo: cannot install the printer (error " << GetLastError() << ")\n";
        return 1;
    }
    std::u16string printerName = kPrinterName;
    HANDLE printer = nullptr;
    const HMODULE driverUi =
        OpenPrinterW(printerName.data(), &printer, nullptr) ? LoadDriverUi(printer) : nullptr;
    const auto convert = reinterpret_cast<ConvertDevMode>(
        driverUi != nullptr ? GetProcAddress(driverUi, "DrvConvertDevMode") : nullptr);
    if (convert == nullptr) {
        std::cerr << "demo: cannot load the driver (error " << GetLastError() << ")\n";
        return 1;
    }

    DriverDevmode devmode{};
    LONG size = sizeof devmode;
    if (!convert(printerName.data(), nullptr, &devmode.dm, &size, kDriverDefault)) {
        std::cerr << "demo: the driver gave no default settings (error " << GetLastError() << ")\n";
        return 1;
    }

    std::cout << "Driver \"" << options.driverName << "\": model code " << devmode.priv.modelCode
              << ", family code " << devmode.priv.familyCode << "\n\n";
    demo::PrintSettings(std::cout, devmode);

    const fs::path file = fs::absolute(options.outDir / "default-devmode.bin");
    if (!WriteBytes(file, devmode)) {
        std::cerr << "demo: cannot write " << file << '\n';
        return 1;
    }
    std::cout << "\nThe default DEVMODE (" << size << " bytes) is in " << file.string() << "\n\n";
    demo::PrintCapabilities(std::cout, driverUi, printer);
    demo::PrintLanguageModules(std::cout);
    ClosePrinter(printer);
    const fs::path out = fs::absolute(options.outDir);
    bool printed = PrintSampleCardWithPictures(kPrinterName, out, "sample-card");
    const OtherPrinter other = OtherPrinterOf(devmode);
    printed = InstallDemoPrinter(other.name, other.driver) &&
              PrintSampleCardWithPictures(other.name, out, other.stem) && printed;
    CopyBitmapContactSheet(out);
    const bool pageSaved = SaveSamplePage(devmode.priv, out);
    return printed && pageSaved ? 0 : 1;
}
