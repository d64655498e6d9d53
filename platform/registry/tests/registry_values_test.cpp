// The typed reads of the layer's own stores.
#include "registry/registry_values.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using platform::ReadRegBinary;
using platform::RegKey;
using platform::WriteRegBinary;

// A value that changes size while it is read is read whole, at one size or the other.
TEST(RegistryValues, AValueThatChangesSizeWhileReadIsReadWhole) {
    const RegKey key = RegKey::Create(HKEY_CURRENT_USER, u"Software\\Values");
    ASSERT_TRUE(key);
    const std::u16string name = u"Changing";
    const std::vector<BYTE> shortValue(4, 0x11), longValue(40, 0x22);
    ASSERT_EQ(WriteRegBinary(key.get(), name, shortValue.data(), 4), ERROR_SUCCESS);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 0; !done; ++i) {
            const std::vector<BYTE>& value = i % 2 != 0 ? longValue : shortValue;
            WriteRegBinary(key.get(), name, value.data(), static_cast<DWORD>(value.size()));
        }
    });
    int missing = 0, otherBytes = 0;
    for (int i = 0; i < 500; ++i) {
        const auto read = ReadRegBinary(key.get(), name);
        missing += !read.has_value();
        otherBytes += read && *read != shortValue && *read != longValue;
    }
    done = true;
    writer.join();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(otherBytes, 0);
}

}  // namespace
