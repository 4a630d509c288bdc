// Preloaded into a test's child process: the system's clock (CLOCK_REALTIME)
// reads P12_REALTIME_STEP_MS ahead of the one the kernel's timers follow,
// as for a program that read it right before the clock was stepped back by
// that much. The monotonic clocks are left alone.

#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

extern "C" int clock_gettime (clockid_t clock, struct timespec* time)
{
    using Real = int (*) (clockid_t, struct timespec*);
    static const auto real = reinterpret_cast<Real> (dlsym (RTLD_NEXT, "clock_gettime"));
    static const long long stepMs = []
    {
        const char* step = getenv ("P12_REALTIME_STEP_MS");
        return step != nullptr ? atoll (step) : 0LL;
    }();

    const int result = real (clock, time);

    if (result == 0 && clock == CLOCK_REALTIME && time != nullptr)
    {
        const long long nanoseconds = time->tv_nsec + (stepMs % 1000) * 1000000LL;
        time->tv_sec += (time_t) (stepMs / 1000 + nanoseconds / 1000000000LL);
        time->tv_nsec = (long) (nanoseconds % 1000000000LL);
    }

    return result;
}
