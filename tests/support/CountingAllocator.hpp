// What the global allocation functions of a program linking
// CountingAllocator.cpp know: every allocation counted, large ones or the
// n-th made to fail on demand (for the paths that must survive running out
// of memory), and the bytes a thread holds (for peaks that resident memory
// cannot tell, as freed heap stays resident).
#pragma once

#include <cstddef>

namespace OrvaTest::Allocations {

// Allocations made so far, on every thread.
long Count();

// Allocations of at least this many bytes fail; 0: none does.
void FailFrom(std::size_t bytes);
// The allocation whose count is this fails; 0: none does.
void FailAt(long count);

// Whether blocks this thread allocates from now on are counted as held.
// Counted blocks are to be freed on the thread that counts them.
void CountThisThread(bool counted);
// The bytes of counted blocks still held, and the most held since the last
// ResetPeak.
std::size_t HeldBytes();
std::size_t PeakBytes();
void ResetPeak();

} // namespace OrvaTest::Allocations
