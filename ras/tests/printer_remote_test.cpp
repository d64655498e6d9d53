// Whether a printer is reached remotely, by its port name and attributes.
#include "printer_remote.h"

#include <string>

#include <gtest/gtest.h>

#include "card_printer.h"
#include "test_printer.h"

namespace {

TEST(PrinterRemoteTest, RemoteSessionPortsAndSharedNetworkPrinters) {
    UseTestClock();
    struct Case {
        const char16_t* printer;
        const char16_t* port;
        DWORD attributes;
        LONG remote;
    };
    const Case cases[] = {
        {u"Session", u"TS001", 0, 1},
        {u"Shared network", u"FILE:", PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_NETWORK, 1},
        {u"Session and shared", u"TS002", PRINTER_ATTRIBUTE_SHARED, 1},
        {u"Shared only", u"FILE:", PRINTER_ATTRIBUTE_SHARED, 0},
        {u"Network only", u"FILE:", PRINTER_ATTRIBUTE_NETWORK, 0},
        {u"Lower-case session port", u"ts003", 0, 0},
        {u"Local file", u"C:\\card.prn", 0, 0},
    };
    for (const Case& c : cases) {
        InstallCardPrinter(c.printer, kBaltremDriver, c.port, c.attributes);
        const HANDLE printer = testing_support::OpenTestPrinter(c.printer);
        EXPECT_EQ(IsPrinterRemote(printer), c.remote) << std::string(c.printer, c.printer + 5);
        ClosePrinter(printer);
    }
    EXPECT_EQ(IsPrinterRemote(nullptr), 0);
}

}  // namespace
