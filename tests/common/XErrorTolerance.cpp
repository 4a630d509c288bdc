/*
 * Swaps Xlib's error handler for one that returns 0 on every error, looking up XSetErrorHandler
 * through dlopen and dlsym at run time.
 */
#include "XErrorTolerance.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

namespace XErrorTolerance
{
void install()
{
   #if JUCE_LINUX
    // The static runs the lookup once per process; a failed lookup keeps Xlib's default handler.
    static const bool installed = []
    {
        // The same libX11 that JUCE loads; its error handler is process-wide.
        auto* library = dlopen ("libX11.so.6", RTLD_LAZY);

        if (library == nullptr)
            return false;

        using Handler = int (*) (void* display, void* event);
        using SetHandler = Handler (*) (Handler);
        auto setHandler = reinterpret_cast<SetHandler> (dlsym (library, "XSetErrorHandler"));

        if (setHandler == nullptr)
            return false;

        setHandler ([] (void*, void*) { return 0; });
        return true;
    }();

    juce::ignoreUnused (installed);
   #endif
}
}
