#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <platform_extensions.h>
#include <windows.h>

namespace {

// A heap owns its blocks: destroying it frees every block still allocated from it.
class Heap {
public:
    explicit Heap(SIZE_T maximum) : maximum_(maximum) {}
    ~Heap() {
        for (auto& [block, size] : blocks_)
            std::free(block);
    }

    void* Allocate(SIZE_T bytes, bool zero) {
        std::lock_guard lock(mutex_);
        if (maximum_ != 0 && used_ + bytes > maximum_)
            return nullptr;
        void* block = zero ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
        if (block != nullptr) {
            blocks_[block] = bytes;
            used_ += bytes;
        }
        return block;
    }

    void* Reallocate(void* block, SIZE_T bytes, bool zero) {
        std::lock_guard lock(mutex_);
        auto found = blocks_.find(block);
        if (found == blocks_.end())
            return nullptr;
        const SIZE_T old = found->second;
        if (maximum_ != 0 && used_ - old + bytes > maximum_)
            return nullptr;
        void* moved = std::realloc(block, bytes ? bytes : 1);
        if (moved == nullptr)
            return nullptr;
        if (zero && bytes > old)
            std::memset(static_cast<char*>(moved) + old, 0, bytes - old);
        blocks_.erase(found);
        blocks_[moved] = bytes;
        used_ = used_ - old + bytes;
        return moved;
    }

    bool Free(void* block) {
        std::lock_guard lock(mutex_);
        auto found = blocks_.find(block);
        if (found == blocks_.end())
            return false;
        used_ -= found->second;
        blocks_.erase(found);
        std::free(block);
        return true;
    }

    SIZE_T Size(const void* block) {
        std::lock_guard lock(mutex_);
        auto found = blocks_.find(const_cast<void*>(block));
        return found == blocks_.end() ? static_cast<SIZE_T>(-1) : found->second;
    }

private:
    std::mutex mutex_;
    std::unordered_map<void*, SIZE_T> blocks_;
    SIZE_T maximum_;
    SIZE_T used_ = 0;
};

Heap* ProcessHeap() {
    static Heap* heap = new Heap(0);  // lives as long as the process
    return heap;
}

Heap* AsHeap(HANDLE heap) {
    return static_cast<Heap*>(heap);
}

}  // namespace

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T maximumSize) try { return new Heap(maximumSize); }
EXPORT_GUARD(nullptr)

BOOL HeapDestroy(HANDLE heap) try {
    if (heap == nullptr || heap == ProcessHeap())
        return platform::Fail(ERROR_INVALID_HANDLE);
    delete AsHeap(heap);
    return TRUE;
}
EXPORT_GUARD(FALSE)

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) try {
    if (heap == nullptr)
        return nullptr;
    return AsHeap(heap)->Allocate(bytes, (flags & HEAP_ZERO_MEMORY) != 0);
}
EXPORT_GUARD(nullptr)

LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID memory, SIZE_T bytes) try {
    if (heap == nullptr || memory == nullptr || (flags & HEAP_REALLOC_IN_PLACE_ONLY) != 0)
        return platform::Fail(ERROR_INVALID_PARAMETER, nullptr);
    return AsHeap(heap)->Reallocate(memory, bytes, (flags & HEAP_ZERO_MEMORY) != 0);
}
EXPORT_GUARD(nullptr)

BOOL HeapFree(HANDLE heap, DWORD, LPVOID memory) try {
    if (memory == nullptr)
        return TRUE;
    if (heap == nullptr || !AsHeap(heap)->Free(memory))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    return TRUE;
}
EXPORT_GUARD(FALSE)

SIZE_T HeapSize(HANDLE heap, DWORD, LPCVOID memory) try {
    return heap == nullptr ? static_cast<SIZE_T>(-1) : AsHeap(heap)->Size(memory);
}
EXPORT_GUARD(static_cast<SIZE_T>(-1))

HANDLE GetProcessHeap() {
    return ProcessHeap();
}

// Global memory is fixed: a handle is the block's address.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) try {
    void* block = ProcessHeap()->Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (block == nullptr)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}
EXPORT_GUARD(nullptr)

HGLOBAL GlobalFree(HGLOBAL memory) try {
    if (memory == nullptr || ProcessHeap()->Free(memory))
        return nullptr;
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
}
EXPORT_GUARD(memory)

LPVOID GlobalLock(HGLOBAL memory) try { return memory; }
EXPORT_GUARD(nullptr)

// The lock count is always zero again.
BOOL GlobalUnlock(HGLOBAL) {
    return FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) try {
    const SIZE_T size = ProcessHeap()->Size(memory);
    return size == static_cast<SIZE_T>(-1) ? 0 : size;
}
EXPORT_GUARD(0)
