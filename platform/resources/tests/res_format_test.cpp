#include "resources/res_format.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "modules/loaded_objects.h"
#include "resources/module_resources.h"

namespace {

using platform::resources::ReadResEntries;

std::span<const BYTE> ResourceImage() {
    const HMODULE module = LoadLibraryW(u"resource_test_module.dll");
    const auto* start = static_cast<const BYTE*>(
        platform::ModuleSymbol(module, platform::resources::kResourceImageStart));
    const auto* size = static_cast<const uint64_t*>(
        platform::ModuleSymbol(module, platform::resources::kResourceImageSize));
    return start != nullptr && size != nullptr ? std::span(start, *size) : std::span<const BYTE>();
}

TEST(ResFormat, ReadsEveryEntryOfTheTestScript) {
    const auto read = ReadResEntries(ResourceImage());
    EXPECT_FALSE(read.damagedAt);
    // Two English string blocks, two RCDATA, a dialog, a bitmap; a German string block and
    // RCDATA; a neutral RCDATA.
    EXPECT_EQ(read.entries.size(), 9u);
}

TEST(ResFormat, ACutImageYieldsOnlyWholeEntries) {
    const auto image = ResourceImage();
    const auto whole = ReadResEntries(image).entries;
    for (size_t length = 0; length <= image.size(); ++length) {
        const auto part = ReadResEntries(image.first(length)).entries;
        ASSERT_LE(part.size(), whole.size());
        for (size_t i = 0; i < part.size(); ++i) {
            EXPECT_EQ(part[i].header, whole[i].header) << length;
            EXPECT_EQ(part[i].data.size(), whole[i].data.size()) << length;
        }
    }
}

TEST(ResFormat, ADamagedEntryEndsTheListAndKeepsTheEntriesBeforeIt) {
    const auto image = ResourceImage();
    const auto whole = ReadResEntries(image).entries;
    ASSERT_GE(whole.size(), 3u);
    const size_t third = static_cast<size_t>(whole[2].header - image.data());
    const struct {
        size_t fieldOffset;
        DWORD value;
    } damages[] = {{0, 0xFFFFFF00}, {4, 0xFFFFFF00}, {4, 6}, {4, 30}};  // data size, header size
    for (const auto& damage : damages) {
        std::vector<BYTE> bytes(image.begin(), image.end());
        std::memcpy(bytes.data() + third + damage.fieldOffset, &damage.value, sizeof(DWORD));
        const auto read = ReadResEntries(bytes);
        EXPECT_EQ(read.entries.size(), 2u) << damage.fieldOffset << "=" << damage.value;
        EXPECT_EQ(read.damagedAt, third);
    }
}

}  // namespace
