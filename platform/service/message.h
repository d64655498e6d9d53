// Requests to the spooler engine and its replies as bytes: numbers little-endian as the machine
// has them, texts and blocks with their length first, and descriptors that travel beside the
// bytes. The same messages go to the engine in this process and to the spooler service.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <windows.h>

#include "base/descriptor.h"

namespace platform::service {

// A message that ends before its fields do, or holds a field longer than itself.
class BadMessage : public std::exception {
public:
    const char* what() const noexcept override { return "malformed message"; }
};

// A text that may be missing (a null pointer), as distinct from an empty one.
struct OptionalText {
    const WCHAR* text;
};

class MessageWriter {
public:
    MessageWriter& Put(uint32_t number);
    MessageWriter& Put64(uint64_t number);
    MessageWriter& Put(HANDLE handle) { return Put64(reinterpret_cast<uintptr_t>(handle)); }
    MessageWriter& Put(std::u16string_view text);
    MessageWriter& Put(std::span<const BYTE> bytes);
    MessageWriter& Put(OptionalText text);
    // A descriptor, or an empty one for none.
    MessageWriter& Put(Descriptor descriptor);

    const std::vector<BYTE>& Bytes() const { return bytes_; }
    std::vector<Descriptor>& Descriptors() { return descriptors_; }
    void Append(MessageWriter&& other);

private:
    std::vector<BYTE> bytes_;
    std::vector<Descriptor> descriptors_;
};

// A message of the fields, in order.
template <typename... Fields>
MessageWriter Message(Fields&&... fields) {
    MessageWriter message;
    (message.Put(std::forward<Fields>(fields)), ...);
    return message;
}

// Reads fields in the order they were written; BadMessage when they are not there.
class MessageReader {
public:
    MessageReader(std::span<const BYTE> bytes, std::vector<Descriptor> descriptors)
        : bytes_(bytes), descriptors_(std::move(descriptors)) {}

    uint32_t Number();
    uint64_t Number64();
    HANDLE Handle() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(Number64())); }
    std::u16string Text();
    std::span<const BYTE> Block();
    // Null when the writer had none; the text lives as long as the reader.
    const WCHAR* Optional();
    // The descriptor written at this place; an empty one when the writer had none.
    Descriptor TakeDescriptor();

private:
    std::span<const BYTE> Take(size_t size);

    std::span<const BYTE> bytes_;
    size_t read_ = 0;
    std::vector<Descriptor> descriptors_;
    size_t taken_ = 0;
    std::deque<std::u16string> optionals_;  // stay in place as more are read
};

}  // namespace platform::service
