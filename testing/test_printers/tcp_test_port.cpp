#include "tcp_test_port.h"

#include <gtest/gtest.h>

namespace testing_support {

void AddTcpTestPort(const std::u16string& portName, const std::u16string& address,
                    DWORD portNumber) {
    const std::u16string path =
        u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\" +
        portName;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(
        RegSetValueExW(key, u"IPAddress", 0, REG_SZ, reinterpret_cast<const BYTE*>(address.c_str()),
                       static_cast<DWORD>((address.size() + 1) * sizeof(char16_t))),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"PortNumber", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&portNumber), sizeof portNumber),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

}  // namespace testing_support
