#include "status_key.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include "port_instance.h"
#include "printer_value_writers.h"
#include "printer_values.h"
#include "test_monitor.h"
#include "test_printer.h"

namespace {

using monitor_test::MonitorTest;

struct StoredValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
};

StoredValue ReadStatusValue(const char16_t* name) {
    HKEY key = nullptr;
    StoredValue value;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, monitor::kStatusKeyPath, 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return value;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.bytes.resize(size);
        RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size);
    }
    RegCloseKey(key);
    return value;
}

std::vector<BYTE> WideBytes(std::u16string_view text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    return {bytes, bytes + text.size() * 2};
}

std::vector<BYTE> DwordBytes(DWORD value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&value);
    return {bytes, bytes + 4};
}

class StatusKey : public MonitorTest {
protected:
    std::unique_ptr<monitor::PortInstance> Port(const std::u16string& portName) {
        auto port = std::make_unique<monitor::PortInstance>();
        port->printerName = printer_->Name();
        port->portName = portName;
        return port;
    }
    void TearDown() override {
        monitor_test::UseTarvoVariant(false);
        MonitorTest::TearDown();
    }
};

TEST_F(StatusKey, CardMonitorWritesEveryValueByteExact) {
    struct Case {
        const char16_t* port;
        const char16_t* storedPort;
        DWORD action;
        DWORD storedAction;
        DWORD firmwareCheck;
    };
    const Case cases[] = {
        {u"IP_10.1.2.3,9100,extra", u"IP_10.1.2.3,9100", 999, 0, 1},
        {u"USB001", u"USB001", 5, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const auto port = Port(c.port);
        monitor::WriteStatusKey(*port, "&&&BTM0012,0003", 6, c.action);
        std::vector<BYTE> descriptor(256, 0);
        std::memcpy(descriptor.data(), "&&&BTM0012,0003", 15);
        const std::vector<std::pair<const char16_t*, StoredValue>> expected = {
            {u"Driver", {REG_SZ, WideBytes(u"Test Card Driver")}},
            {u"StatusDescriptor", {REG_SZ, descriptor}},
            {u"Printer", {REG_SZ, WideBytes(u"Test Card Printer")}},
            {u"Port", {REG_SZ, WideBytes(c.storedPort)}},
            {u"StatusCode", {REG_DWORD, DwordBytes(6)}},
            {u"Action", {REG_DWORD, DwordBytes(c.storedAction)}},
            {u"FWCheck", {REG_DWORD, DwordBytes(c.firmwareCheck)}},
        };
        for (const auto& [name, value] : expected) {
            const StoredValue stored = ReadStatusValue(name);
            EXPECT_EQ(stored.type, value.type);
            EXPECT_EQ(stored.bytes, value.bytes);
        }
    }
}

TEST_F(StatusKey, TarvoMonitorWritesNoDescriptor) {
    monitor_test::UseTarvoVariant(true);
    monitor::WriteStatusKey(*Port(u"USB002"), nullptr, 0x00120003, 1);
    EXPECT_TRUE(ReadStatusValue(u"StatusDescriptor").bytes.empty());
    EXPECT_EQ(ReadStatusValue(u"StatusCode").bytes, DwordBytes(0x00120003));
    EXPECT_EQ(ReadStatusValue(u"Port").bytes, WideBytes(u"USB002"));
}

TEST_F(StatusKey, PrinterWithoutAnOpenWritesNothing) {
    const auto port = Port(u"USB001");
    port->printerName = u"No Such Printer";
    monitor::WriteStatusKey(*port, "", 1, 0);
    EXPECT_TRUE(ReadStatusValue(u"Printer").bytes.empty());
    EXPECT_TRUE(ReadStatusValue(u"StatusCode").bytes.empty());
}

TEST_F(StatusKey, PrinterValuesByIdAndTheFirmwareVersion) {
    const auto port = Port(u"USB001");
    monitor::WritePrinterValue(*port, monitor::kModel, 7);
    monitor::WritePrinterValue(*port, monitor::kDensity, 40);
    monitor::WritePrinterValue(*port, monitor::kDisableFirmwareCheck, 1);  // not the monitors'
    monitor::WriteFirmwareVersion(*port, u"V1.02.7");
    monitor_test::UseTarvoVariant(true);
    monitor::WritePrinterValue(*port, monitor::kPrintheadPosition, 3);  // not the Tarvo monitor's

    const HANDLE printer = testing_support::OpenTestPrinter(printer_->Name());
    EXPECT_EQ(::ReadDword(printer, u"ES_Model"), 7u);
    EXPECT_EQ(::ReadDword(printer, u"ES_Density"), 40u);
    EXPECT_EQ(::ReadDword(printer, u"DisableFWCheck"), std::nullopt);
    EXPECT_EQ(::ReadDword(printer, u"PrintheadPosition"), std::nullopt);
    std::u16string name = u"ES_FWVersion";
    DWORD type = 0;
    BYTE stored[64] = {};
    DWORD size = 0;
    ASSERT_EQ(GetPrinterDataW(printer, name.data(), &type, stored, sizeof(stored), &size),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 16u);  // seven characters and the terminator
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(stored)), u"V1.02.7");
    ClosePrinter(printer);
}

}  // namespace
