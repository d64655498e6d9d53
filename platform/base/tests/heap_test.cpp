#include <cstring>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(Heap, ZeroesGrowsAndKeepsItsLimit) {
    HANDLE heap = HeapCreate(0, 8192, 100);
    ASSERT_NE(heap, nullptr);
    auto* block = static_cast<BYTE*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 60));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0] | block[59], 0);
    EXPECT_EQ(HeapAlloc(heap, 0, 50), nullptr);  // beyond the maximum
    std::memset(block, 0xAB, 60);
    block = static_cast<BYTE*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 80));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[59], 0xAB);
    EXPECT_EQ(block[79], 0);
    EXPECT_EQ(HeapSize(heap, 0, block), 80u);
    EXPECT_TRUE(HeapDestroy(heap));  // frees the block still allocated
}

TEST(Heap, RefusesBlocksOfAnotherHeap) {
    HANDLE first = HeapCreate(0, 0, 0);
    HANDLE second = HeapCreate(0, 0, 0);
    void* block = HeapAlloc(first, 0, 16);
    EXPECT_FALSE(HeapFree(second, 0, block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(HeapFree(first, 0, block));
    HeapDestroy(first);
    HeapDestroy(second);
}

TEST(Heap, GlobalMemoryIsFixed) {
    HGLOBAL memory = GlobalAlloc(GPTR, 3640);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(GlobalLock(memory), memory);
    EXPECT_EQ(GlobalSize(memory), 3640u);
    EXPECT_EQ(static_cast<BYTE*>(memory)[3639], 0);
    EXPECT_EQ(GlobalFree(memory), nullptr);
}

}  // namespace
