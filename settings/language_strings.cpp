#include "language_strings.h"

#include <windows.h>

#include "language_dll.h"

namespace {

WCHAR langString[kLangStringChars];

}  // namespace

const WCHAR* LoadLangString(UINT id) {
    const HMODULE module = LoadedLanguageDll();
    if (module == nullptr || LoadStringW(module, id, langString, kLangStringChars) <= 0) {
        return nullptr;
    }
    return langString;
}
