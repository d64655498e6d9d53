#include "spooler/form_store.h"

#include <cstring>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "registry/registry_values.h"
#include "spooler/builtin_forms.h"

namespace platform::spooler {
namespace {

constexpr char16_t kFormsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms";
constexpr size_t kMaxValueNameChars = 16383;

// An added form as a registry value named after the form.
#pragma pack(push, 4)
struct FormValue {
    LONG width;
    LONG height;
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
    DWORD flags;
};
#pragma pack(pop)
static_assert(sizeof(FormValue) == 28 && offsetof(FormValue, flags) == 24);

bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (towupper(a[i]) != towupper(b[i]))
            return false;
    }
    return true;
}

std::vector<Form> BuiltinFormList() {
    std::vector<Form> forms;
    for (const BuiltinForm& form : BuiltinForms()) {
        forms.push_back({std::u16string(form.name),
                         FORM_BUILTIN,
                         {form.width, form.height},
                         {0, 0, form.width, form.height}});
    }
    return forms;
}

void ReportDamagedForm(const std::u16string& name) {
    OutputDebugStringW((u"spooler: form \"" + name + u"\" has a damaged record\n").c_str());
}

std::optional<Form> FormOfValue(const std::u16string& name, DWORD type,
                                const std::vector<BYTE>& data) {
    if (type != REG_BINARY || data.size() != sizeof(FormValue)) {
        ReportDamagedForm(name);
        return std::nullopt;
    }
    FormValue value{};
    std::memcpy(&value, data.data(), sizeof value);
    return Form{name,
                value.flags,
                {value.width, value.height},
                {value.left, value.top, value.right, value.bottom}};
}

std::vector<Form> AddedForms() {
    std::vector<Form> forms;
    const RegKey key = RegKey::Open(HKEY_LOCAL_MACHINE, kFormsKey);
    if (!key)
        return forms;
    std::u16string name(kMaxValueNameChars + 1, u'\0');
    for (DWORD index = 0;; ++index) {
        DWORD nameChars = static_cast<DWORD>(name.size());
        DWORD type = 0;
        BYTE data[sizeof(FormValue) + 1];
        DWORD size = sizeof data;
        const LSTATUS status =
            RegEnumValueW(key.get(), index, name.data(), &nameChars, nullptr, &type, data, &size);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        const std::u16string formName = name.substr(0, nameChars);
        if (status != ERROR_SUCCESS) {
            ReportDamagedForm(formName);
            continue;
        }
        if (auto form = FormOfValue(formName, type, {data, data + size}))
            forms.push_back(*form);
    }
    return forms;
}

bool IsBuiltin(std::u16string_view name) {
    for (const BuiltinForm& form : BuiltinForms()) {
        if (SameName(form.name, name))
            return true;
    }
    return false;
}

DWORD StoreForm(const std::u16string& name, const Form& form) {
    const RegKey key = RegKey::Create(HKEY_LOCAL_MACHINE, kFormsKey);
    if (!key)
        return ERROR_CANTWRITE;
    const FormValue value{form.size.cx,
                          form.size.cy,
                          form.imageableArea.left,
                          form.imageableArea.top,
                          form.imageableArea.right,
                          form.imageableArea.bottom,
                          form.flags};
    return static_cast<DWORD>(WriteRegBinary(key.get(), name, &value, sizeof value));
}

}  // namespace

std::vector<Form> LoadForms() {
    std::vector<Form> forms = BuiltinFormList();
    for (Form& form : AddedForms())
        forms.push_back(std::move(form));
    return forms;
}

std::optional<Form> FindForm(std::u16string_view name) {
    for (Form& form : LoadForms()) {
        if (SameName(form.name, name))
            return std::move(form);
    }
    return std::nullopt;
}

DWORD AddForm(const Form& form) {
    if (FindForm(form.name))
        return ERROR_FILE_EXISTS;
    return StoreForm(form.name, form);
}

DWORD ChangeForm(std::u16string_view name, const Form& form) {
    if (IsBuiltin(name))
        return ERROR_INVALID_PARAMETER;
    const auto existing = FindForm(name);
    if (!existing)
        return ERROR_INVALID_FORM_NAME;
    return StoreForm(existing->name, form);
}

DWORD DeleteForm(std::u16string_view name) {
    if (IsBuiltin(name))
        return ERROR_INVALID_PARAMETER;
    const RegKey key = RegKey::Open(HKEY_LOCAL_MACHINE, kFormsKey, KEY_ALL_ACCESS);
    const std::u16string text(name);
    if (!key || RegDeleteValueW(key.get(), text.c_str()) != ERROR_SUCCESS) {
        return ERROR_INVALID_FORM_NAME;
    }
    return ERROR_SUCCESS;
}

}  // namespace platform::spooler
