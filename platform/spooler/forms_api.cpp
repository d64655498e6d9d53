#include <span>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "spooler/form_store.h"
#include "spooler/info_buffer.h"
#include "spooler/printer_handles.h"
#include "spooler/spooler_requests.h"

using namespace platform;
using namespace platform::spooler;

namespace {

// Forms are changed through a server handle that administers the server, or a printer handle
// that administers the printer.
bool MayChangeForms(Session& session, HANDLE handle) {
    const auto open = FindOpenPrinter(session, handle);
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
DWORD FormFromInfo(const Form& form) {
    if (form.flags != FORM_USER && form.flags != FORM_PRINTER)
        return ERROR_INVALID_PARAMETER;
    if (form.name.empty())
        return ERROR_INVALID_FORM_NAME;
    const RECTL& area = form.imageableArea;
    if (form.size.cx <= 0 || form.size.cy <= 0 || area.left < 0 || area.top < 0 ||
        area.left >= area.right || area.top >= area.bottom || area.right > form.size.cx ||
        area.bottom > form.size.cy) {
        return ERROR_INVALID_FORM_SIZE;
    }
    return ERROR_SUCCESS;
}

// A caller's FORM_INFO_1W, in ReadForm's order.
MessageWriter& PutForm(MessageWriter& message, const FORM_INFO_1W& info) {
    const RECTL& area = info.ImageableArea;
    for (const LONG number :
         {info.Size.cx, info.Size.cy, area.left, area.top, area.right, area.bottom}) {
        message.Put(static_cast<DWORD>(number));
    }
    return message.Put(WideView(info.pName)).Put(info.Flags);
}

Form ReadForm(MessageReader& in) {
    Form form;
    for (LONG* number :
         {&form.size.cx, &form.size.cy, &form.imageableArea.left, &form.imageableArea.top,
          &form.imageableArea.right, &form.imageableArea.bottom}) {
        *number = static_cast<LONG>(in.Number());
    }
    form.name = in.Text();
    form.flags = in.Number();
    return form;
}

BOOL ServeEnumForms(Session& session, MessageReader& in, MessageWriter& out) {
    const HANDLE handle = in.Handle();
    const DWORD level = in.Number();
    const InfoTarget target = ReadTarget(in);
    if (!FindOpenPrinter(session, handle))
        return FALSE;
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    const std::vector<Form> forms = LoadForms();
    if (!PackInfo(out, target, [&](InfoBuffer& info) { FillForms(info, forms); }))
        return FALSE;
    out.Put(static_cast<DWORD>(forms.size()));
    return TRUE;
}

BOOL ServeGetForm(Session& session, MessageReader& in, MessageWriter& out) {
    const HANDLE handle = in.Handle();
    const std::u16string name = in.Text();
    const DWORD level = in.Number();
    const InfoTarget target = ReadTarget(in);
    if (!FindOpenPrinter(session, handle))
        return FALSE;
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    const auto form = FindForm(name);
    if (!form)
        return Fail(ERROR_INVALID_FORM_NAME);
    return PackInfo(out, target, [&](InfoBuffer& info) { FillForms(info, {&*form, 1}); });
}

// Adds the form (`name` empty) or changes the one of that name.
BOOL ServeChangeForm(Session& session, MessageReader& in, MessageWriter&) {
    const HANDLE handle = in.Handle();
    const WCHAR* name = in.Optional();
    const Form form = ReadForm(in);
    if (!MayChangeForms(session, handle))
        return FALSE;
    if (const DWORD status = FormFromInfo(form); status != ERROR_SUCCESS)
        return Fail(status);
    return Result(name == nullptr ? AddForm(form) : ChangeForm(WideView(name), form));
}

BOOL ServeDeleteForm(Session& session, MessageReader& in, MessageWriter&) {
    const HANDLE handle = in.Handle();
    const std::u16string name = in.Text();
    if (!MayChangeForms(session, handle))
        return FALSE;
    return Result(DeleteForm(name));
}

const bool registered = service::RegisterRequests({
    {kEnumForms, ServeEnumForms},
    {kGetForm, ServeGetForm},
    {kChangeForm, ServeChangeForm},
    {kDeleteForm, ServeDeleteForm},
});

// A new or changed form: FORM_INFO_1W at level 1 only.
BOOL RequestFormChange(HANDLE handle, LPCWSTR name, DWORD level, const BYTE* data) {
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    const auto* info = reinterpret_cast<const FORM_INFO_1W*>(data);
    if (info == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    MessageWriter arguments = Message(handle, OptionalText{name});
    return Request(kChangeForm, std::move(PutForm(arguments, *info)));
}

}  // namespace

BOOL EnumFormsW(HANDLE handle, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                LPDWORD returned) try {
    if (returned != nullptr)
        *returned = 0;
    return RequestInfo(kEnumForms, Message(handle, level), buffer, size, needed,
                       [&](MessageReader& results) {
                           const DWORD count = results.Number();
                           if (returned != nullptr)
                               *returned = count;
                       });
}
EXPORT_GUARD(FALSE)

BOOL GetFormW(HANDLE handle, LPWSTR formName, DWORD level, LPBYTE buffer, DWORD size,
              LPDWORD needed) try {
    return RequestInfo(kGetForm, Message(handle, WideView(formName), level), buffer, size, needed);
}
EXPORT_GUARD(FALSE)

BOOL AddFormW(HANDLE handle, DWORD level, LPBYTE data) try {
    return RequestFormChange(handle, nullptr, level, data);
}
EXPORT_GUARD(FALSE)

BOOL SetFormW(HANDLE handle, LPWSTR formName, DWORD level, LPBYTE data) try {
    return RequestFormChange(handle, formName != nullptr ? formName : u"", level, data);
}
EXPORT_GUARD(FALSE)

BOOL DeleteFormW(HANDLE handle, LPWSTR formName) try {
    return Request(kDeleteForm, Message(handle, WideView(formName)));
}
EXPORT_GUARD(FALSE)
