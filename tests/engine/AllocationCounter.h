#pragma once

#include <functional>

// The number of allocations (operator new) the calling thread makes while
// running `work`. The engine tests replace the global operator new for this,
// except under clang's ThreadSanitizer, whose runtime defines operator new
// itself: there nothing is counted and the count is always 0.
int allocationsDuring (const std::function<void()>& work);

bool allocationsAreCounted();
