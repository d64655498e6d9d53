// The spooler's forms: the built-in ones, then the forms added by users and drivers, which the
// registry keeps for all printers. Names compare ignoring case.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace platform::spooler {

struct Form {
    std::u16string name;
    DWORD flags = 0;  // FORM_USER, FORM_BUILTIN or FORM_PRINTER
    SIZEL size{};     // thousandths of a millimetre
    RECTL imageableArea{};
};

// Every form, built-in ones first; added forms in the order they were added.
std::vector<Form> LoadForms();
std::optional<Form> FindForm(std::u16string_view name);
// Adds a form or changes an added one; the built-in forms stay as they are.
DWORD AddForm(const Form& form);
DWORD ChangeForm(std::u16string_view name, const Form& form);
DWORD DeleteForm(std::u16string_view name);

}  // namespace platform::spooler
