#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "locale/user_locale.h"
#include "resources/module_resources.h"

using platform::resources::ResEntry;

namespace {

// The error for a lookup that found nothing: how far the search came.
DWORD NotFoundError(const std::vector<ResEntry>& entries, LPCWSTR type) {
    if (entries.empty())
        return ERROR_RESOURCE_DATA_NOT_FOUND;
    for (const ResEntry& entry : entries) {
        if (platform::resources::NamesResource(type, entry.type))
            return ERROR_RESOURCE_NAME_NOT_FOUND;
    }
    return ERROR_RESOURCE_TYPE_NOT_FOUND;
}

const ResEntry* ChooseLanguage(const std::vector<const ResEntry*>& candidates, WORD language) {
    for (const WORD wanted : {language, static_cast<WORD>(LANG_NEUTRAL)}) {
        for (const ResEntry* candidate : candidates) {
            if (candidate->language == wanted)
                return candidate;
        }
    }
    return candidates.empty() ? nullptr : candidates.front();
}

HRSRC FindInLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
    const auto entries = platform::resources::ModuleResources(module);
    if (!entries)
        return platform::Fail(ERROR_INVALID_HANDLE, nullptr);
    std::vector<const ResEntry*> candidates;
    for (const ResEntry& entry : *entries) {
        if (platform::resources::NamesResource(type, entry.type) &&
            platform::resources::NamesResource(name, entry.name)) {
            candidates.push_back(&entry);
        }
    }
    const ResEntry* chosen = ChooseLanguage(candidates, language);
    if (chosen == nullptr)
        return platform::Fail(NotFoundError(*entries, type), nullptr);
    return reinterpret_cast<HRSRC>(const_cast<BYTE*>(chosen->header));
}

}  // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) try {
    return FindInLanguage(module, type, name, LANGIDFROMLCID(GetThreadLocale()));
}
EXPORT_GUARD(nullptr)

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) try {
    return FindInLanguage(module, type, name, language);
}
EXPORT_GUARD(nullptr)

HGLOBAL LoadResource(HMODULE module, HRSRC resource) try {
    const auto entry = platform::resources::ModuleResourceEntry(module, resource);
    if (!entry)
        return platform::Fail(ERROR_RESOURCE_DATA_NOT_FOUND, nullptr);
    return const_cast<BYTE*>(entry->data.data());
}
EXPORT_GUARD(nullptr)

LPVOID LockResource(HGLOBAL data) try { return data; }
EXPORT_GUARD(nullptr)

DWORD SizeofResource(HMODULE module, HRSRC resource) try {
    const auto entry = platform::resources::ModuleResourceEntry(module, resource);
    if (!entry)
        return platform::Fail(ERROR_RESOURCE_DATA_NOT_FOUND, 0);
    return static_cast<DWORD>(entry->data.size());
}
EXPORT_GUARD(0)

BOOL FreeResource(HGLOBAL) try { return FALSE; }
EXPORT_GUARD(FALSE)
