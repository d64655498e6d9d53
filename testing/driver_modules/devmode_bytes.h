// Raw little-endian access to DEVMODE bytes, so that tests address fields by the offsets of
// the layout table rather than through the driver's own structures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "driver_devmode.h"

constexpr size_t kPrivateStart = 220;

using DevmodeBytes = std::array<uint8_t, 3532>;

DevmodeBytes BytesOf(const DriverDevmode& devmode);

int64_t ReadSigned(const void* base, size_t offset, size_t width);
uint64_t ReadUnsigned(const void* base, size_t offset, size_t width);
void WriteValue(void* base, size_t offset, size_t width, int64_t value);
void WriteText(void* base, size_t offset, std::u16string_view text);

// The offsets at which two images differ.
std::vector<size_t> DifferingOffsets(const DevmodeBytes& actual, const DevmodeBytes& expected);

// A caller's DEVMODE: the first `publicSize` public bytes and `privateSize` private bytes of
// `content` (zero beyond its 3312), with the stated sizes and spec version.
std::vector<uint8_t> CallerDevmode(const DriverDevmode& content, uint16_t publicSize,
                                   uint16_t specVersion, uint16_t privateSize);

// A caller's DEVMODE from raw bytes (a fuzzer's input): them, zero-padded to the header and to
// the dmSize + dmDriverExtra bytes they state.
std::vector<uint8_t> CallerDevmode(std::span<const uint8_t> raw);
