/*
 * Replaces the global operator new and delete so that a test can count, fail and measure
 * allocations. The forms of new end in Allocate, which numbers the request, applies the failure
 * settings and puts a header before the block; those of delete end in Release, which reads that
 * header back. The functions in OrvaTest::Allocations set and read the state both share.
 */
#include "CountingAllocator.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> sAllocations{0};
std::atomic<std::size_t> sFailFrom{0};
std::atomic<long> sFailAt{0};
// Plain integers, unlike the atomics above: only counted blocks change them, so counting belongs
// to one thread at a time.
std::size_t sHeldBytes = 0;
std::size_t sPeakBytes = 0;
thread_local bool tCounted = false;

// Each block carries its size and whether it was counted, so that its
// release knows what to take off.
struct BlockHeader {
    std::size_t size;
    bool counted;
};
// Stepping by the strictest fundamental alignment keeps the caller's pointer as aligned as
// malloc's own.
constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(sizeof(BlockHeader) <= kHeader, "the header fits before the block");

void* Allocate(std::size_t n) {
    const long count = ++sAllocations;
    const std::size_t failFrom = sFailFrom;
    // The count has already risen here, so failed requests are numbered too; the first is 1, so a
    // sFailAt of 0 matches none.
    if ((failFrom != 0 && n >= failFrom) || count == sFailAt)
        throw std::bad_alloc();
    char* block = static_cast<char*>(std::malloc(n + kHeader));
    if (block == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<BlockHeader*>(block) = BlockHeader{n, tCounted};
    if (tCounted) {
        sHeldBytes += n;
        sPeakBytes = std::max(sPeakBytes, sHeldBytes);
    }
    return block + kHeader;
}

void* AllocateOrNull(std::size_t n) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Release(void* p) noexcept {
    if (p == nullptr)
        return;
    char* block = static_cast<char*>(p) - kHeader;
    const BlockHeader header = *reinterpret_cast<BlockHeader*>(block);
    // The flag stored with the block decides, not tCounted, which may have changed since the
    // allocation.
    if (header.counted)
        sHeldBytes -= header.size;
    std::free(block);
}

} // namespace

namespace OrvaTest::Allocations {

long Count() {
    return sAllocations;
}
void FailFrom(std::size_t bytes) {
    sFailFrom = bytes;
}
void FailAt(long count) {
    sFailAt = count;
}
void CountThisThread(bool counted) {
    tCounted = counted;
}
std::size_t HeldBytes() {
    return sHeldBytes;
}
std::size_t PeakBytes() {
    return sPeakBytes;
}
void ResetPeak() {
    sPeakBytes = sHeldBytes;
}

} // namespace OrvaTest::Allocations

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
// The forms that answer null, as the kit asks for a file's bytes.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateOrNull(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateOrNull(n);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
