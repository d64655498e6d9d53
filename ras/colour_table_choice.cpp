#include "colour_table_choice.h"

#include <string>

#include <platform_extensions.h>

#include "colour_table.h"
#include "colour_table_file.h"
#include "model_table.h"
#include "printer_data.h"

namespace {

constexpr WCHAR kDriverFolder[] = u"\\spool\\drivers\\x64\\3\\";

bool IsFamily3(const PrivateDevmode& priv) {
    return priv.familyCode == kFamily3;
}

std::u16string DriverDirectoryFile(const WCHAR* name) {
    WCHAR system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    return std::u16string(system, length < MAX_PATH ? length : 0) + kDriverFolder + name;
}

}  // namespace

bool IsColourMatchedCardModel(const PrivateDevmode& priv) {
    return IsFamily3(priv) && IsOneOf(priv.modelCode, {10, 17, 20, 21, 22, 24, 25, 26, 27, 28, 29,
                                                       30, 31, 34, 35, 37, 38, 39, 40, 41, 42, 43,
                                                       44, 46, 47, 49, 50, 51, 52, 53, 55, 56});
}

bool IsEListModel(const PrivateDevmode& priv) {
    return IsFamily3(priv) && IsOneOf(priv.modelCode, {24, 25, 26, 27, 28, 29, 34, 35, 37, 39, 42,
                                                       43, 44, 46, 49, 51, 52, 53, 55});
}

bool NeedsColourTable(const PrivateDevmode& priv) {
    return priv.familyCode == kFamily4 || IsColourMatchedCardModel(priv);
}

DWORD ReadFilmManufacturer(const PDEV& pdev) {
    return IsFamily3(pdev.Devmode.priv) ? ReadPrinterValue(pdev, kValueFilmManufacturer) : 0;
}

const WCHAR* ColourTableFileName(const PrivateDevmode& priv, DWORD film) {
    if (priv.familyCode == kFamily4) {
        return u"CVAIOX.dll";
    }
    const bool alternative = film == kAlternativeFilm;
    if (IsEListModel(priv)) {
        return alternative ? u"CVAIEY.dll" : u"CVAIEX.dll";
    }
    return alternative ? u"CVAIRY.dll" : u"CVAIRX.dll";
}

bool LoadColourTable(PDEV& pdev) {
    if (pdev.Colour.table != nullptr) {
        return true;
    }
    pdev.Colour.filmManufacturer = ReadFilmManufacturer(pdev);
    const bool withPlane4 = pdev.Colour.filmManufacturer == kAlternativeFilm;
    const std::u16string path =
        DriverDirectoryFile(ColourTableFileName(pdev.Devmode.priv, pdev.Colour.filmManufacturer));
    ColourTableRead read = ReadColourTableFile(path.c_str(), withPlane4);
    if (read.table == nullptr) {
        OutputDebugStringW((u"CVAU: the colour-match table " + path + u" " +
                            platform::Utf8ToUtf16(read.problem) + u"\n")
                               .c_str());
        return false;
    }
    pdev.Colour.table = read.table.release();
    return true;
}

void ReleaseColourTable(PDEV& pdev) {
    delete pdev.Colour.table;
    pdev.Colour.table = nullptr;
}
