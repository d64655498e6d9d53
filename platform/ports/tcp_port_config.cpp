/*
 * Reads and writes a TCP port's settings in its own registry subkey under kTcpPortsKey. Reading
 * prefers IPAddress over HostName, and it keeps the default raw port unless PortNumber is a
 * REG_DWORD from 1 to 65535. Writing creates the key if needed and stores only IPAddress and
 * PortNumber.
 */
#include "ports/tcp_port_config.h"

namespace platform::ports {
namespace {

bool IsPortName(const std::u16string& portName) {
    // A backslash would let the name reach into a deeper key path, and an empty name would open
    // the Ports key itself, so both are refused.
    return !portName.empty() && portName.find(u'\\') == std::u16string::npos;
}

std::u16string PortKey(const std::u16string& portName) {
    return std::u16string(kTcpPortsKey) + u"\\" + portName;
}

std::u16string ReadText(HKEY key, const char16_t* name) {
    char16_t text[256] = {};
    // One character is held back from the size so the zeroed buffer stays terminated even when the
    // stored value fills the rest without a terminator.
    DWORD type = 0, size = sizeof text - sizeof(char16_t);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    // Going through c_str() cuts at the first terminator: a 10-byte value "abcd" plus its null
    // becomes "abcd". A failed query, too long a value or a non-REG_SZ type yields empty text.
    return std::u16string(text, size / sizeof(char16_t)).c_str();
}

}  // namespace

std::optional<TcpPortConfig> ReadTcpPortConfig(const std::u16string& portName) {
    HKEY key = nullptr;
    if (!IsPortName(portName) || RegOpenKeyExW(HKEY_LOCAL_MACHINE, PortKey(portName).c_str(), 0,
                                               KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    TcpPortConfig config;
    config.address = ReadText(key, u"IPAddress");
    if (config.address.empty()) {
        config.address = ReadText(key, u"HostName");
    }
    DWORD number = 0, type = 0, size = sizeof number;
    if (RegQueryValueExW(key, u"PortNumber", nullptr, &type, reinterpret_cast<BYTE*>(&number),
                         &size) == ERROR_SUCCESS &&
        type == REG_DWORD && number > 0 && number <= 0xFFFF) {
        config.port = static_cast<uint16_t>(number);
    }
    RegCloseKey(key);
    // The key is closed before this check so the handle is released on both paths.
    if (config.address.empty()) {
        return std::nullopt;
    }
    return config;
}

DWORD WriteTcpPortConfig(const std::u16string& portName, const TcpPortConfig& config) {
    if (!IsPortName(portName) || config.address.empty()) {
        return ERROR_INVALID_PARAMETER;
    }
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, PortKey(portName).c_str(), 0, nullptr, 0,
                                     KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    // Widened to a DWORD because the value is stored as REG_DWORD.
    const DWORD number = config.port;
    status = RegSetValueExW(key, u"IPAddress", 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(config.address.c_str()),
                            static_cast<DWORD>((config.address.size() + 1) * sizeof(char16_t)));
    // PortNumber is written only if IPAddress was, and the first failure is returned. A HostName
    // already in the key is left in place, but reads prefer the new IPAddress.
    if (status == ERROR_SUCCESS) {
        status = RegSetValueExW(key, u"PortNumber", 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&number), sizeof number);
    }
    RegCloseKey(key);
    return status;
}

}  // namespace platform::ports
