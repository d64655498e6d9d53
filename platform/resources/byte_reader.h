// Bounds-checked reading of little-endian records from resource data. A read past the end
// marks the reader failed and yields zeros; callers check Ok() once after a record.
#pragma once

#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

#include <windows.h>

namespace platform::resources {

static_assert(std::endian::native == std::endian::little);

class ByteReader {
public:
    explicit ByteReader(std::span<const BYTE> data, size_t offset = 0)
        : data_(data), offset_(offset), ok_(offset <= data.size()) {}

    bool Ok() const { return ok_; }
    size_t Offset() const { return offset_; }

    template <typename T>
    T Read() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        if (Fits(sizeof(T)))
            std::memcpy(&value, data_.data() + offset_, sizeof(T));
        Skip(sizeof(T));
        return value;
    }

    std::span<const BYTE> ReadBytes(size_t count) {
        const std::span<const BYTE> bytes =
            Fits(count) ? data_.subspan(offset_, count) : std::span<const BYTE>();
        Skip(count);
        return bytes;
    }

    // A zero-terminated UTF-16 string; the terminator is consumed.
    std::u16string ReadString() {
        std::u16string text;
        for (WCHAR c = Read<WCHAR>(); ok_ && c != 0; c = Read<WCHAR>())
            text += c;
        return text;
    }

    // Moves to the next multiple of four bytes from the start of the data.
    void AlignToDword() { Skip((4 - offset_ % 4) % 4); }

    void Skip(size_t count) {
        if (Fits(count)) {
            offset_ += count;
        } else {
            ok_ = false;
        }
    }

private:
    bool Fits(size_t count) const { return ok_ && count <= data_.size() - offset_; }

    std::span<const BYTE> data_;
    size_t offset_;
    bool ok_;
};

}  // namespace platform::resources
