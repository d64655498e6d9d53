// Who may do what: the user who installed a printer and root administer it, every other user
// uses it; root and the owner of the root directory administer the print server. The caller
// is the process's real user.
#pragma once

#include <optional>

#include <windows.h>

namespace platform::spooler {

DWORD CallerUid();
bool CallerAdministersPrinter(DWORD ownerUid);
bool CallerAdministersServer();

// The rights granted for a request (0: the default, use), or nothing when the request asks
// for more than the caller holds. Generic rights and MAXIMUM_ALLOWED are mapped.
std::optional<DWORD> GrantPrinterAccess(DWORD requested, bool administers);
std::optional<DWORD> GrantServerAccess(DWORD requested, bool administers);

}  // namespace platform::spooler
