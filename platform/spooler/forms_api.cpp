#include <span>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "spooler/form_store.h"
#include "spooler/info_buffer.h"
#include "spooler/printer_handles.h"

using namespace platform;
using namespace platform::spooler;

namespace {

// Forms are changed through a server handle that administers the server, or a printer handle
// that administers the printer.
bool MayChangeForms(HANDLE handle) {
    const auto open = FindOpenPrinter(handle);
    if (!open)
        return false;
    const DWORD right =
        open->printerName.empty() ? SERVER_ACCESS_ADMINISTER : PRINTER_ACCESS_ADMINISTER;
    if ((open->access & right) == 0)
        return Fail(ERROR_ACCESS_DENIED, false);
    return true;
}

void FillForms(InfoBuffer& out, std::span<const Form> forms) {
    auto* records = out.Records<FORM_INFO_1W>(forms.size());
    for (size_t i = 0; i < forms.size(); ++i) {
        records[i].Flags = forms[i].flags;
        records[i].pName = out.String(forms[i].name);
        records[i].Size = forms[i].size;
        records[i].ImageableArea = forms[i].imageableArea;
    }
}

// A form from a caller's FORM_INFO_1W: a name, a size above zero and an imageable area within
// it; only user and printer forms can be given.
DWORD FormFromInfo(const BYTE* data, Form& form) {
    const auto* info = reinterpret_cast<const FORM_INFO_1W*>(data);
    if (info == nullptr || (info->Flags != FORM_USER && info->Flags != FORM_PRINTER)) {
        return ERROR_INVALID_PARAMETER;
    }
    if (info->pName == nullptr || *info->pName == 0)
        return ERROR_INVALID_FORM_NAME;
    const RECTL& area = info->ImageableArea;
    if (info->Size.cx <= 0 || info->Size.cy <= 0 || area.left < 0 || area.top < 0 ||
        area.left >= area.right || area.top >= area.bottom || area.right > info->Size.cx ||
        area.bottom > info->Size.cy) {
        return ERROR_INVALID_FORM_SIZE;
    }
    form = {std::u16string(WideView(info->pName)), info->Flags, info->Size, area};
    return ERROR_SUCCESS;
}

}  // namespace

BOOL EnumFormsW(HANDLE handle, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                LPDWORD returned) try {
    if (returned != nullptr)
        *returned = 0;
    if (!FindOpenPrinter(handle))
        return FALSE;
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    const std::vector<Form> forms = LoadForms();
    if (!PackInfo(buffer, size, needed, [&](InfoBuffer& out) { FillForms(out, forms); })) {
        return FALSE;
    }
    if (returned != nullptr)
        *returned = static_cast<DWORD>(forms.size());
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL GetFormW(HANDLE handle, LPWSTR formName, DWORD level, LPBYTE buffer, DWORD size,
              LPDWORD needed) try {
    if (!FindOpenPrinter(handle))
        return FALSE;
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    const auto form = FindForm(WideView(formName));
    if (!form)
        return Fail(ERROR_INVALID_FORM_NAME);
    return PackInfo(buffer, size, needed, [&](InfoBuffer& out) { FillForms(out, {&*form, 1}); });
}
EXPORT_GUARD(FALSE)

BOOL AddFormW(HANDLE handle, DWORD level, LPBYTE data) try {
    if (!MayChangeForms(handle))
        return FALSE;
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    Form form;
    if (const DWORD status = FormFromInfo(data, form); status != ERROR_SUCCESS)
        return Fail(status);
    return Result(AddForm(form));
}
EXPORT_GUARD(FALSE)

BOOL SetFormW(HANDLE handle, LPWSTR formName, DWORD level, LPBYTE data) try {
    if (!MayChangeForms(handle))
        return FALSE;
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    Form form;
    if (const DWORD status = FormFromInfo(data, form); status != ERROR_SUCCESS)
        return Fail(status);
    return Result(ChangeForm(WideView(formName), form));
}
EXPORT_GUARD(FALSE)

BOOL DeleteFormW(HANDLE handle, LPWSTR formName) try {
    if (!MayChangeForms(handle))
        return FALSE;
    return Result(DeleteForm(WideView(formName)));
}
EXPORT_GUARD(FALSE)
