#include <unistd.h>

#include <functional>

#include <platform_extensions.h>

#include "other_user.h"
#include "spooler_fixture.h"

namespace {

using namespace spooler_test;

// Runs `checks` in a child process acting as another user. The result is the number of the
// first check that failed, 0 when all held.
int RunAsOtherUser(const std::vector<std::function<bool()>>& checks) {
    return testing_support::RunAsOtherUser([&] {
        for (size_t i = 0; i < checks.size(); ++i) {
            if (!checks[i]())
                return static_cast<int>(i + 1);
        }
        return 0;
    });
}

bool Opens(const char16_t* name, DWORD access, DWORD expectedError) {
    std::u16string text = name;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE printer = nullptr;
    const BOOL opened = OpenPrinterW(text.empty() ? nullptr : text.data(), &printer, &defaults);
    if (opened)
        ClosePrinter(printer);
    return expectedError == 0 ? opened == TRUE : (!opened && GetLastError() == expectedError);
}

DWORD SetData(HANDLE printer, DWORD value) {
    std::u16string name = u"FWCheckDate";
    return SetPrinterDataW(printer, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4);
}

DWORD StartJob(HANDLE printer) {
    std::u16string document = u"Card";
    DOC_INFO_1W doc{document.data(), nullptr, nullptr};
    return StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
}

// Root and another user, both clients of the root's spooler service.
class AccessRights : public ServedRoot {};

TEST_F(AccessRights, AnotherUserUsesThePrinterButDoesNotAdministerIt) {
    const int failed = RunAsOtherUser({
        [] { return Opens(u"Root Printer", 0, 0); },
        [] { return Opens(u"Root Printer", PRINTER_ACCESS_USE, 0); },
        [] { return Opens(u"Root Printer", GENERIC_READ, 0); },
        [] { return Opens(u"Root Printer", PRINTER_ACCESS_ADMINISTER, ERROR_ACCESS_DENIED); },
        [] { return Opens(u"Root Printer", PRINTER_ALL_ACCESS, ERROR_ACCESS_DENIED); },
        [] { return Opens(u"Root Printer", GENERIC_ALL, ERROR_ACCESS_DENIED); },
        [] { return Opens(u"", SERVER_ALL_ACCESS, ERROR_ACCESS_DENIED); },
        [] { return Opens(u"", 0, 0); },
        [] {
            HANDLE printer = OpenTestPrinter(u"Root Printer");
            std::u16string name = u"FWCheckDate";
            DWORD type = 0, value = 0, needed = 0;
            const bool refused = SetData(printer, 7) == ERROR_ACCESS_DENIED &&
                                 DeletePrinterDataW(printer, name.data()) == ERROR_ACCESS_DENIED &&
                                 !DeletePrinter(printer) && GetLastError() == ERROR_ACCESS_DENIED;
            const bool reads =
                GetPrinterDataW(printer, name.data(), &type, reinterpret_cast<LPBYTE>(&value), 4,
                                &needed) == ERROR_FILE_NOT_FOUND;
            ClosePrinter(printer);
            return refused && reads;
        },
        [] {
            HANDLE printer = OpenTestPrinter(u"Root Printer");
            std::u16string form = u"Card";
            FORM_INFO_1W info{FORM_USER, form.data(), {1000, 1000}, {0, 0, 1000, 1000}};
            const bool refused = !AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&info)) &&
                                 GetLastError() == ERROR_ACCESS_DENIED;
            ClosePrinter(printer);
            return refused;
        },
    });
    EXPECT_EQ(failed, 0) << "check " << failed << " failed";
}

TEST_F(AccessRights, RootAdministersAndUsersControlTheirOwnJobs) {
    HANDLE rootPrinter = OpenTestPrinter(u"Root Printer");
    const DWORD rootJob = StartJob(rootPrinter);
    ASSERT_NE(rootJob, 0u);
    const int failed = RunAsOtherUser({
        [] {  // installing a printer is the server's administration
            std::u16string name = u"User Printer", driver = u"Test Driver", port = u"FILE:";
            PRINTER_INFO_2W info{};
            info.pPrinterName = name.data();
            info.pDriverName = driver.data();
            info.pPortName = port.data();
            return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info)) == nullptr &&
                   GetLastError() == ERROR_ACCESS_DENIED;
        },
        [rootJob] {  // another user's job is out of reach
            HANDLE printer = OpenTestPrinter(u"Root Printer");
            const bool refused = !SetJobW(printer, rootJob, 0, nullptr, JOB_CONTROL_PAUSE) &&
                                 GetLastError() == ERROR_ACCESS_DENIED &&
                                 !SetJobW(printer, rootJob, 0, nullptr, JOB_CONTROL_DELETE);
            ClosePrinter(printer);
            return refused;
        },
        [] {  // its own job is the user's to control
            HANDLE printer = OpenTestPrinter(u"Root Printer");
            const DWORD own = StartJob(printer);
            const bool controlled =
                own != 0 && SetJobW(printer, own, 0, nullptr, JOB_CONTROL_PAUSE) &&
                SetJobW(printer, own, 0, nullptr, JOB_CONTROL_RESUME) && AbortPrinter(printer);
            ClosePrinter(printer);
            return controlled;
        },
    });
    EXPECT_EQ(failed, 0) << "check " << failed << " failed";

    HANDLE administered = OpenTestPrinter(u"Root Printer", PRINTER_ALL_ACCESS);
    EXPECT_EQ(SetData(administered, 0xFFFF), 0u);
    ClosePrinter(administered);
    ClosePrinter(rootPrinter);
}

}  // namespace
