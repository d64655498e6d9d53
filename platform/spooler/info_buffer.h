// Fills a caller's buffer the spooler's way: the fixed records first, then the strings and
// blocks they point to. A first pass measures; the buffer is written only when all fits
// (spooler_requests.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <windows.h>

namespace platform {

// The block is written at `data` for a caller whose buffer is at `target` (its address in the
// caller's process): the pointers in the records point into the caller's buffer, and the block
// is copied there as it is.
class InfoBuffer {
public:
    InfoBuffer(BYTE* data, uint64_t target) : data_(data), target_(target) {}

    // Zeroed records to fill in; while measuring they are scratch space.
    template <typename Record>
    Record* Records(size_t count) {
        const size_t bytes = sizeof(Record) * count;
        const size_t offset = Reserve(bytes, alignof(Record));
        void* records = data_ != nullptr ? data_ + offset : nullptr;
        if (records == nullptr) {
            scratch_.assign((bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t), {});
            records = scratch_.data();
        }
        if (bytes > 0)  // no records: the scratch space may have no memory at all
            std::memset(records, 0, bytes);
        return static_cast<Record*>(records);
    }

    LPWSTR String(std::u16string_view text) {
        const size_t offset = Reserve((text.size() + 1) * sizeof(WCHAR), alignof(WCHAR));
        if (data_ != nullptr) {
            auto* out = reinterpret_cast<LPWSTR>(data_ + offset);
            text.copy(out, text.size());
            out[text.size()] = 0;
        }
        return reinterpret_cast<LPWSTR>(TargetOf(offset));
    }

    void* Block(const void* bytes, size_t size) {
        const size_t offset = Reserve(size, 8);
        if (data_ != nullptr && size > 0)
            std::memcpy(data_ + offset, bytes, size);
        return reinterpret_cast<void*>(TargetOf(offset));
    }

    DWORD Used() const { return static_cast<DWORD>(used_); }

private:
    size_t Reserve(size_t size, size_t alignment) {
        used_ = (used_ + alignment - 1) / alignment * alignment;
        const size_t offset = used_;
        used_ += size;
        return offset;
    }

    uintptr_t TargetOf(size_t offset) const {
        return data_ != nullptr ? static_cast<uintptr_t>(target_ + offset) : 0;
    }

    BYTE* data_;
    uint64_t target_;
    size_t used_ = 0;
    std::vector<std::max_align_t> scratch_;
};

}  // namespace platform
