// Who may do what: the user who installed a printer and root administer it, every other user
// uses it; root and the owner of the root directory (the spooler service's own user) administer
// the print server. The caller is the session's user: for a client of the service the user of
// its socket, else the process's real user.
#pragma once

#include <optional>

#include <windows.h>

#include "service/session.h"

namespace platform::spooler {

bool AdministersPrinter(const service::Caller& caller, DWORD ownerUid);
bool AdministersServer(const service::Caller& caller);

// The rights granted for a request (0: the default, use), or nothing when the request asks
// for more than the caller holds. Generic rights and MAXIMUM_ALLOWED are mapped.
std::optional<DWORD> GrantPrinterAccess(DWORD requested, bool administers);
std::optional<DWORD> GrantServerAccess(DWORD requested, bool administers);

}  // namespace platform::spooler
