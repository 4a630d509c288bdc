#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Counts the allocations the current thread makes while counting is on, so a
// test can show that a real-time path allocates nothing.
namespace
{
thread_local bool countingAllocations = false;
thread_local int allocationsCounted = 0;

void* allocate (std::size_t size)
{
    if (countingAllocations)
        ++allocationsCounted;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateOrNull (std::size_t size) noexcept
{
    if (countingAllocations)
        ++allocationsCounted;

    return std::malloc (size == 0 ? 1 : size);
}
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The no-throw forms too (the standard library's temporary buffers use them):
// every form freed here must have been allocated here.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

int allocationsDuring (const std::function<void()>& work)
{
    allocationsCounted = 0;
    countingAllocations = true;
    work();
    countingAllocations = false;
    return allocationsCounted;
}
