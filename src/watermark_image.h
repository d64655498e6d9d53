// Watermark image files (*.jfif): JPEG files whose leading APP0 segments carry the watermark
// payload. After the start of image (FF D8), APP0 segments without the marker (such as the
// usual JFIF segment) may come first; then follow the marker segments, one after the other:
//   0  FF E0
//   2  length L, big-endian, counted from offset 2
//   4  the marker "PELSOIDLUMIVANE" and a NUL byte
//   20 sequence number, big-endian: 0, 1, 2, ...
//   22 L - 20 payload bytes
// The payload is the marker segments' payload bytes in order.
#pragma once

#include <cstddef>

#include <windows.h>

// The offset of the first marker segment; -1, with a message on the standard error stream,
// when the file has none or is damaged before it.
ptrdiff_t FindWatermarkSegment(const BYTE* file, size_t size);

// Copies the payload into `destination` (room for `capacity` bytes); its length, or 0 when the
// file is not a valid watermark image or its payload does not fit.
size_t ExtractWatermarkPayload(BYTE* destination, size_t capacity, const BYTE* file, size_t size);
