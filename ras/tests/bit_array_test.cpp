#include "bit_array.h"

#include <gtest/gtest.h>

namespace {

TEST(BitArray, HoldsItsCountAndClearBitsFromTheHeap) {
    const HANDLE heap = HeapCreate(0, 0, 0);
    BitArray* bits = AllocBitArray(heap, 20);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->count, 20u);
    for (DWORD bit = 0; bit < 20; ++bit) {
        EXPECT_FALSE(bits->Test(bit));
    }
    bits->Set(9);
    bits->Set(19);
    EXPECT_TRUE(bits->Test(9));
    EXPECT_TRUE(bits->Test(19));
    EXPECT_FALSE(bits->Test(8));
    EXPECT_FALSE(bits->Test(10));
    HeapDestroy(heap);
}

}  // namespace
