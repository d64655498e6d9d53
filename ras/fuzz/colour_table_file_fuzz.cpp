// Outside colour-match table files, hostile: the input parsed as inflated bytes, and written as a
// file that is inflated and parsed, with and without the alternative film's plane 4.
#include <cstdint>
#include <span>

#include <windows.h>

#include "colour_table_file.h"
#include "temp_root.h"

namespace {

constexpr char16_t kTablePath[] = u"C:\\colour-table.bin";

bool WriteTableFile(const uint8_t* data, size_t size) {
    const HANDLE file = CreateFileW(kTablePath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
    return wrote && written == size;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    testing_support::TestRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool written = WriteTableFile(data, size);
    for (const bool withPlane4 : {false, true}) {
        ParseColourTable(std::span<const BYTE>(data, size), withPlane4);
        if (written)
            ReadColourTableFile(kTablePath, withPlane4);
    }
    return 0;
}
