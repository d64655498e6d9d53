// One call of DrvEscape: the application's input and output buffers, read and written only
// within the sizes it stated.
#pragma once

#include <cstring>
#include <optional>

#include <windows.h>

// The escapes' answer for a refused value or size.
constexpr ULONG kEscapeRefused = 0xFFFFFFFF;

struct EscapeCall {
    ULONG inputSize;
    const BYTE* input;
    ULONG outputSize;
    BYTE* output;

    bool InputHolds(size_t bytes) const { return input != nullptr && inputSize >= bytes; }
    bool OutputHolds(size_t bytes) const { return output != nullptr && outputSize >= bytes; }

    // The little-endian value at `offset` of the input; nothing when the input is shorter.
    template <typename Value>
    std::optional<Value> Read(size_t offset) const {
        if (!InputHolds(offset + sizeof(Value)))
            return std::nullopt;
        Value value;
        std::memcpy(&value, input + offset, sizeof(value));
        return value;
    }
};
