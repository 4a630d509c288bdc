/*
 * Opens a second X connection by loading libX11 at run time and resolving each call it needs. It
 * then creates and maps a plain 480 x 320 window at (320, 240) on the default screen. A missing
 * library, symbol or display leaves the connection without a display, which isThere reports. The
 * window is destroyed and the connection closed when the object goes.
 */
#include "ForeignWindow.h"
#include "XErrorTolerance.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

// A connection of its own to the X server (the same libX11 that JUCE loads,
// but not JUCE's connection): for the server it is another client.
struct ForeignWindow::Connection
{
   #if JUCE_LINUX
    using Window = unsigned long;

    Connection()
    {
        // A window may be refused the focus while the window manager maps it: that error is ignored.
        XErrorTolerance::install();
        library = dlopen ("libX11.so.6", RTLD_LAZY);

        // All ten calls must resolve. If one does not, the constructor stops with display still
        // null, so no display is opened.
        if (library == nullptr || ! find (openDisplay, "XOpenDisplay") || ! find (defaultScreen, "XDefaultScreen")
             || ! find (rootWindow, "XRootWindow") || ! find (createSimpleWindow, "XCreateSimpleWindow")
             || ! find (mapRaised, "XMapRaised") || ! find (setInputFocus, "XSetInputFocus")
             || ! find (getInputFocus, "XGetInputFocus") || ! find (destroyWindow, "XDestroyWindow")
             || ! find (sync, "XSync") || ! find (closeDisplay, "XCloseDisplay"))
            return;

        display = openDisplay (nullptr);

        if (display == nullptr)
            return;

        window = createSimpleWindow (display, rootWindow (display, defaultScreen (display)), 320, 240, 480, 320, 1, 0, 0xffffff);
        mapRaised (display, window);
        // XSync waits until the server has handled the creation and the mapping, so the window
        // exists when the constructor returns.
        sync (display, 0);
    }

    ~Connection()
    {
        if (display != nullptr)
        {
            if (window != 0)
                destroyWindow (display, window);

            // The sync makes the server handle the destroy before the connection closes.
            sync (display, 0);
            closeDisplay (display);
        }

        if (library != nullptr)
            dlclose (library);
    }

    template <typename Function>
    bool find (Function& function, const char* name)
    {
        // The function pointers take void* for the display, since this file does not include the
        // Xlib headers.
        function = reinterpret_cast<Function> (dlsym (library, name));
        return function != nullptr;
    }

    bool hasFocus()
    {
        Window focused = 0;
        int revertTo = 0;
        getInputFocus (display, &focused, &revertTo);
        return focused == window;
    }

    void askForFocus()
    {
        constexpr int revertToParent = 2;
        // The last argument, 0, is CurrentTime in X. The sync makes the server apply the request
        // before hasFocus asks again.
        setInputFocus (display, window, revertToParent, 0);
        sync (display, 0);
    }

    void* library = nullptr;
    void* display = nullptr;
    Window window = 0;

    void* (*openDisplay) (const char*) = nullptr;
    int (*defaultScreen) (void*) = nullptr;
    Window (*rootWindow) (void*, int) = nullptr;
    Window (*createSimpleWindow) (void*, Window, int, int, unsigned, unsigned, unsigned, unsigned long, unsigned long) = nullptr;
    int (*mapRaised) (void*, Window) = nullptr;
    int (*setInputFocus) (void*, Window, int, unsigned long) = nullptr;
    int (*getInputFocus) (void*, Window*, int*) = nullptr;
    int (*destroyWindow) (void*, Window) = nullptr;
    int (*sync) (void*, int) = nullptr;
    int (*closeDisplay) (void*) = nullptr;
   #else
    void* display = nullptr;
    unsigned long window = 0;
    bool hasFocus() { return false; }
    void askForFocus() {}
   #endif
};

ForeignWindow::ForeignWindow() : connection (std::make_unique<Connection>()) {}

ForeignWindow::~ForeignWindow() = default;

bool ForeignWindow::isThere() const noexcept
{
    // A display and a window are both needed, because the window id stays 0 when the constructor
    // stopped early.
    return connection->display != nullptr && connection->window != 0;
}

bool ForeignWindow::takeFocus()
{
    if (! isThere())
        return false;

    // A window that already has the focus is not asked again.
    if (connection->hasFocus())
        return true;

    connection->askForFocus();
    // The answer reflects the state right after the request, which the window manager may still
    // change.
    return connection->hasFocus();
}
