#include "XWindowOrigin.h"
#include "XErrorTolerance.h"

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

namespace XWindowOrigin
{
#if JUCE_LINUX
namespace
{
// The same libX11 that JUCE loads, on a connection of its own, opened once.
struct Connection
{
    using Window = unsigned long;

    Connection()
    {
        // The window may go between a test's look and the question: that error is ignored.
        XErrorTolerance::install();
        library = dlopen ("libX11.so.6", RTLD_LAZY);

        if (library == nullptr || ! find (openDisplay, "XOpenDisplay") || ! find (defaultRootWindow, "XDefaultRootWindow")
             || ! find (translateCoordinates, "XTranslateCoordinates"))
            return;

        display = openDisplay (nullptr);
    }

    template <typename Function>
    bool find (Function& function, const char* name)
    {
        function = reinterpret_cast<Function> (dlsym (library, name));
        return function != nullptr;
    }

    void* library = nullptr;
    void* display = nullptr;
    void* (*openDisplay) (const char*) = nullptr;
    Window (*defaultRootWindow) (void*) = nullptr;
    int (*translateCoordinates) (void*, Window, Window, int, int, int*, int*, Window*) = nullptr;
};
}

bool isAt (void* nativeWindow, juce::Point<int> physicalTopLeft)
{
    static Connection connection;

    if (connection.display == nullptr || nativeWindow == nullptr)
        return false;

    int x = 0, y = 0;
    Connection::Window child = 0;

    // A round trip: the server answers after every request made before it.
    if (! connection.translateCoordinates (connection.display, (Connection::Window) (juce::pointer_sized_uint) nativeWindow,
                                           connection.defaultRootWindow (connection.display), 0, 0, &x, &y, &child))
        return false;

    return juce::Point<int> (x, y) == physicalTopLeft;
}
#else
bool isAt (void*, juce::Point<int>)
{
    return true;
}
#endif
}
