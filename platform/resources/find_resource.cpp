#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "locale/user_locale.h"
#include "resources/module_resources.h"

using platform::resources::ResEntry;
using platform::resources::ResourceIndex;

namespace {

// The error for a lookup that found nothing: how far the search came.
DWORD NotFoundError(const ResourceIndex& resources, LPCWSTR type) {
    if (resources.Entries().empty())
        return ERROR_RESOURCE_DATA_NOT_FOUND;
    return resources.HasType(type) ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND;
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
    const auto resources = platform::resources::ModuleResources(module);
    if (!resources)
        return platform::Fail(ERROR_INVALID_HANDLE, nullptr);
    const ResEntry* chosen = ChooseLanguage(resources->Named(type, name), language);
    if (chosen == nullptr)
        return platform::Fail(NotFoundError(*resources, type), nullptr);
    return reinterpret_cast<HRSRC>(const_cast<BYTE*>(chosen->header));
}

// The entry that starts at `resource` among the module's resources.
const ResEntry* EntryAt(HMODULE module, HRSRC resource) {
    const auto resources = platform::resources::ModuleResources(module);
    return resources ? resources->EntryAt(resource) : nullptr;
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
    const ResEntry* entry = EntryAt(module, resource);
    if (entry == nullptr)
        return platform::Fail(ERROR_RESOURCE_DATA_NOT_FOUND, nullptr);
    return const_cast<BYTE*>(entry->data.data());
}
EXPORT_GUARD(nullptr)

LPVOID LockResource(HGLOBAL data) try { return data; }
EXPORT_GUARD(nullptr)

DWORD SizeofResource(HMODULE module, HRSRC resource) try {
    const ResEntry* entry = EntryAt(module, resource);
    if (entry == nullptr)
        return platform::Fail(ERROR_RESOURCE_DATA_NOT_FOUND, 0);
    return static_cast<DWORD>(entry->data.size());
}
EXPORT_GUARD(0)

BOOL FreeResource(HGLOBAL) try { return FALSE; }
EXPORT_GUARD(FALSE)
