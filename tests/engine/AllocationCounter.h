#pragma once

#include <functional>

// The number of allocations (operator new) the calling thread makes while
// running `work`. The engine tests replace the global operator new for this.
int allocationsDuring (const std::function<void()>& work);
