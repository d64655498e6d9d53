#include "spooler/printer_access.h"

#include <sys/stat.h>

#include <platform_extensions.h>
#include <winspool.h>

namespace platform::spooler {
namespace {

struct ObjectRights {
    DWORD generic[4];  // what GENERIC_READ, _WRITE, _EXECUTE and _ALL stand for
    DWORD user;        // what every user holds
    DWORD administrator;
    DWORD byDefault;
};

constexpr ObjectRights kPrinterRights{
    {PRINTER_READ, PRINTER_WRITE, PRINTER_EXECUTE, PRINTER_ALL_ACCESS},
    PRINTER_READ | PRINTER_EXECUTE,
    PRINTER_ALL_ACCESS | PRINTER_ACCESS_MANAGE_LIMITED,
    PRINTER_ACCESS_USE};

constexpr ObjectRights kServerRights{{SERVER_READ, SERVER_WRITE, SERVER_EXECUTE, SERVER_ALL_ACCESS},
                                     SERVER_READ | SERVER_EXECUTE,
                                     SERVER_ALL_ACCESS,
                                     SERVER_ACCESS_ENUMERATE};

constexpr DWORD kGenericBits[4] = {GENERIC_READ, GENERIC_WRITE, GENERIC_EXECUTE, GENERIC_ALL};

std::optional<DWORD> Grant(const ObjectRights& rights, DWORD requested, bool administers) {
    const DWORD held = administers ? rights.administrator : rights.user;
    if (requested == 0)
        return rights.byDefault;
    DWORD wanted = requested & ~(MAXIMUM_ALLOWED | GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE |
                                 GENERIC_ALL);
    for (int i = 0; i < 4; ++i) {
        if (requested & kGenericBits[i])
            wanted |= rights.generic[i];
    }
    if (requested & MAXIMUM_ALLOWED)
        return held;
    if ((wanted & ~held) != 0)
        return std::nullopt;
    return wanted;
}

}  // namespace

bool AdministersPrinter(const service::Caller& caller, DWORD ownerUid) {
    return caller.uid == 0 || caller.uid == ownerUid;
}

bool AdministersServer(const service::Caller& caller) {
    struct stat root {};
    return caller.uid == 0 ||
           (stat(RootDirectory().c_str(), &root) == 0 && root.st_uid == caller.uid);
}

std::optional<DWORD> GrantPrinterAccess(DWORD requested, bool administers) {
    return Grant(kPrinterRights, requested, administers);
}

std::optional<DWORD> GrantServerAccess(DWORD requested, bool administers) {
    return Grant(kServerRights, requested, administers);
}

}  // namespace platform::spooler
