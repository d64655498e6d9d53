#include "bit_array.h"

#include <cstddef>

BitArray* AllocBitArray(HANDLE heap, DWORD count) {
    const SIZE_T bytes = offsetof(BitArray, bits) + (static_cast<SIZE_T>(count) + 7) / 8;
    auto* array = static_cast<BitArray*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, bytes));
    if (array != nullptr) {
        array->count = count;
    }
    return array;
}
