#include "language_strings.h"

#include "language_dll.h"
#include "windows.h"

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
