// Fills a caller's buffer the spooler's way: the fixed records first, then the strings and
// blocks they point to. A first pass measures; the buffer is written only when all fits.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include <windows.h>

namespace platform {

class InfoBuffer {
public:
    explicit InfoBuffer(BYTE* data) : data_(data) {}

    // Zeroed records to fill in; while measuring they are scratch space.
    template <typename Record>
    Record* Records(size_t count) {
        const size_t bytes = sizeof(Record) * count;
        void* records = Reserve(bytes, alignof(Record));
        if (records == nullptr) {
            scratch_.assign((bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t), {});
            records = scratch_.data();
        }
        if (bytes > 0)  // no records: the scratch space may have no memory at all
            std::memset(records, 0, bytes);
        return static_cast<Record*>(records);
    }

    LPWSTR String(std::u16string_view text) {
        auto* out = static_cast<LPWSTR>(Reserve((text.size() + 1) * sizeof(WCHAR), alignof(WCHAR)));
        if (out != nullptr) {
            text.copy(out, text.size());
            out[text.size()] = 0;
        }
        return out;
    }

    void* Block(const void* bytes, size_t size) {
        void* out = Reserve(size, 8);
        if (out != nullptr)
            std::memcpy(out, bytes, size);
        return out;
    }

    DWORD Used() const { return static_cast<DWORD>(used_); }

private:
    void* Reserve(size_t size, size_t alignment) {
        used_ = (used_ + alignment - 1) / alignment * alignment;
        void* at = data_ != nullptr ? data_ + used_ : nullptr;
        used_ += size;
        return at;
    }

    BYTE* data_;
    size_t used_ = 0;
    std::vector<std::max_align_t> scratch_;
};

// Runs `fill` once to measure and once more to write when the caller's buffer holds it all.
template <typename Fill>
BOOL PackInfo(BYTE* buffer, DWORD size, LPDWORD needed, Fill fill) {
    InfoBuffer measure(nullptr);
    fill(measure);
    if (needed != nullptr)
        *needed = measure.Used();
    if (size < measure.Used() || (buffer == nullptr && measure.Used() > 0)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    InfoBuffer write(buffer);
    fill(write);
    return TRUE;
}

}  // namespace platform
