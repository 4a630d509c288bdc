#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define P12_RUNTIME_OWNS_OPERATOR_NEW 1
 #endif
#endif
#ifndef P12_RUNTIME_OWNS_OPERATOR_NEW
 #define P12_RUNTIME_OWNS_OPERATOR_NEW 0
#endif

// Counts the allocations the current thread makes while counting is on, so a
// test can show that a real-time path allocates nothing.
namespace
{
thread_local bool countingAllocations = false;
thread_local int allocationsCounted = 0;

[[maybe_unused]] void* allocate (std::size_t size)
{
    if (countingAllocations)
        ++allocationsCounted;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

[[maybe_unused]] void* allocateOrNull (std::size_t size) noexcept
{
    if (countingAllocations)
        ++allocationsCounted;

    return std::malloc (size == 0 ? 1 : size);
}
}

#if ! P12_RUNTIME_OWNS_OPERATOR_NEW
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
#endif

bool allocationsAreCounted()
{
    return ! P12_RUNTIME_OWNS_OPERATOR_NEW;
}

int allocationsDuring (const std::function<void()>& work)
{
    allocationsCounted = 0;
    countingAllocations = true;
    work();
    countingAllocations = false;
    return allocationsCounted;
}
