#include "NativeWindow.h"

#if JUCE_LINUX || JUCE_BSD
 // The window system's calls as JUCE itself makes them: its connection, its
 // lock and the libX11 it loads (the plug-in links no X library of its own).
 #include <X11/Xlib.h>
 #include <X11/Xatom.h>
 #include <X11/Xresource.h>
 #include <X11/Xutil.h>
 #include <X11/Xmd.h>
 #include <X11/keysym.h>
 #include <X11/XKBlib.h>
 #include <X11/cursorfont.h>
 #if JUCE_USE_XRANDR
  #include <X11/extensions/Xrandr.h>
 #endif
 #if JUCE_USE_XINERAMA
  #include <X11/extensions/Xinerama.h>
 #endif
 #if JUCE_USE_XSHM
  #include <X11/extensions/XShm.h>
 #endif
 #if JUCE_USE_XRENDER
  #include <X11/extensions/Xrender.h>
  #include <X11/extensions/Xcomposite.h>
 #endif
 #if JUCE_USE_XCURSOR
  #include <X11/Xcursor/Xcursor.h>
 #endif
 #undef SIZEOF
 #undef KeyPress
 #include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>
 #include <juce_gui_basics/native/x11/juce_linux_X11_Symbols.h>
#elif JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#endif

#include <optional>

namespace
{
juce::Point<int> notNegative (juce::Point<int> p) noexcept
{
    return { juce::jmax (0, p.x), juce::jmax (0, p.y) };
}

#if JUCE_LINUX || JUCE_BSD
using juce::X11Symbols;

::Window windowOf (const juce::ComponentPeer& peer) noexcept
{
    return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
}

// JUCE's connection to the X server, locked as JUCE locks it, for the window
// of a peer (none while there is no peer). JUCE reads its connection only
// when the socket has data: events that a round trip of ours took into
// Xlib's queue would wait there until the next event arrives (a key typed
// just then would wait for the next key or mouse move). So when ours leave
// any queued, the window is sent an event that means nothing to JUCE, and
// JUCE's loop wakes to read them all.
class JuceConnection
{
public:
    explicit JuceConnection (const juce::ComponentPeer* peer)
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();

        if (peer == nullptr || system == nullptr || system->getDisplay() == nullptr)
            return;

        lock.emplace();
        display = system->getDisplay();
        window = windowOf (*peer);
    }

    ~JuceConnection()
    {
        if (display == nullptr)
            return;

        if (X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) > 0)
        {
            XEvent wake {};
            wake.xclient.type = ClientMessage;
            wake.xclient.window = window;
            wake.xclient.message_type = XA_STRING;
            wake.xclient.format = 32;
            X11Symbols::getInstance()->xSendEvent (display, window, False, NoEventMask, &wake);
        }

        X11Symbols::getInstance()->xFlush (display);
    }

    explicit operator bool() const noexcept { return display != nullptr; }

    ::Display* display = nullptr;
    ::Window window = 0;

private:
    std::optional<juce::XWindowSystemUtilities::ScopedXLock> lock;

    JUCE_DECLARE_NON_COPYABLE (JuceConnection)
};

bool parentOf (::Display* display, ::Window window, ::Window& parent, ::Window& root)
{
    ::Window* children = nullptr;
    unsigned int count = 0;

    if (! X11Symbols::getInstance()->xQueryTree (display, window, &root, &parent, &children, &count))
        return false;

    if (children != nullptr)
        X11Symbols::getInstance()->xFree (children);

    return true;
}

// A window the window manager manages: a client's top-level window.
bool isManaged (::Display* display, ::Window window)
{
    const auto wmState = X11Symbols::getInstance()->xInternAtom (display, "WM_STATE", True);

    if (wmState == None)
        return false;

    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;

    if (X11Symbols::getInstance()->xGetWindowProperty (display, window, wmState, 0, 0, False, AnyPropertyType,
                                                       &type, &format, &count, &after, &data) != Success)
        return false;

    if (data != nullptr)
        X11Symbols::getInstance()->xFree (data);

    return type != None;
}

// Our window sits in another window that is not the window manager's frame
// around it: a host's.
bool isEmbeddedWindow (::Display* display, ::Window window)
{
    ::Window parent = 0, root = 0;
    return parentOf (display, window, parent, root) && parent != root && ! isManaged (display, window);
}

// The window's ancestor just below the root (the window itself when it is one).
::Window outermost (::Display* display, ::Window window)
{
    for (;;)
    {
        ::Window parent = 0, root = 0;

        if (! parentOf (display, window, parent, root) || parent == 0 || parent == root)
            return window;

        window = parent;
    }
}

// The host's top-level window, the one a window manager gives the focus to:
// the nearest managed ancestor, else the outermost one.
::Window hostWindowOf (::Display* display, ::Window window)
{
    ::Window found = 0;

    for (::Window current = window;;)
    {
        ::Window parent = 0, root = 0;

        if (! parentOf (display, current, parent, root) || parent == 0 || parent == root)
            return found;

        if (isManaged (display, parent))
            return parent;

        found = parent;
        current = parent;
    }
}

// A point of the root window in the desktop's units, as JUCE converts its
// windows' positions: by the displays for a window of its own, by the
// window's scale for one embedded in a host's.
juce::Point<int> toDesktop (const juce::ComponentPeer& peer, bool embedded, juce::Point<int> physical)
{
    if (embedded)
        return (physical.toDouble() / peer.getPlatformScaleFactor()).roundToInt();

    return juce::Desktop::getInstance().getDisplays().physicalToLogical (physical);
}

void askForKeyEvents (::Display* display, ::Window window, bool ask)
{
    XWindowAttributes attributes;

    if (! X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes))
        return;

    constexpr long keyEvents = KeyPressMask | KeyReleaseMask;
    const long mask = attributes.your_event_mask;
    const long wanted = ask ? (mask | keyEvents) : (mask & ~keyEvents);

    if (wanted != mask)
        X11Symbols::getInstance()->xSelectInput (display, window, wanted);
}

bool isViewable (::Display* display, ::Window window)
{
    XWindowAttributes attributes;
    return X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes)
           && attributes.map_state == IsViewable;
}
#endif
}

namespace NativeWindow
{
juce::Rectangle<int> screenBoundsOf (const juce::Component& component)
{
    const auto bounds = component.getScreenBounds();

   #if JUCE_LINUX || JUCE_BSD
    const auto* peer = component.getPeer();
    JuceConnection x (peer);

    if (! x)
        return bounds;

    int screenX = 0, screenY = 0;
    ::Window child = 0;

    if (! X11Symbols::getInstance()->xTranslateCoordinates (x.display, x.window, X11Symbols::getInstance()->xDefaultRootWindow (x.display),
                                                            0, 0, &screenX, &screenY, &child))
        return bounds;

    const auto origin = toDesktop (*peer, isEmbeddedWindow (x.display, x.window), { screenX, screenY });
    return bounds + (origin - const_cast<juce::ComponentPeer*> (peer)->localToGlobal (juce::Point<int>()));
   #else
    // Elsewhere the framework asks the window system each time.
    return bounds;
   #endif
}

juce::Point<int> placeInOuterWindow (const juce::Component& component)
{
    const auto* peer = component.getPeer();

    if (peer == nullptr)
        return {};

    const auto topLeft = screenBoundsOf (component).getTopLeft();

   #if JUCE_LINUX || JUCE_BSD
    JuceConnection x (peer);

    if (! x)
        return {};

    ::Window root = 0;
    int outerX = 0, outerY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;

    if (! X11Symbols::getInstance()->xGetGeometry (x.display, outermost (x.display, x.window), &root,
                                                   &outerX, &outerY, &width, &height, &border, &depth))
        return {};

    return notNegative (topLeft - toDesktop (*peer, isEmbeddedWindow (x.display, x.window), { outerX, outerY }));
   #elif JUCE_WINDOWS
    RECT outer {};

    if (! GetWindowRect (GetAncestor ((HWND) peer->getNativeHandle(), GA_ROOT), &outer))
        return {};

    return notNegative (topLeft - juce::Desktop::getInstance().getDisplays().physicalToLogical (juce::Point<int> (outer.left, outer.top)));
   #else
    return notNegative (topLeft - peer->getComponent().getScreenPosition());
   #endif
}

void leaveKeysToHost (const juce::Component& editor)
{
   #if JUCE_LINUX || JUCE_BSD
    JuceConnection x (editor.getPeer());

    if (! x || ! isEmbeddedWindow (x.display, x.window))
        return;

    askForKeyEvents (x.display, x.window, false);

    ::Window focused = 0;
    int revertTo = 0;
    X11Symbols::getInstance()->xGetInputFocus (x.display, &focused, &revertTo);

    if (focused == x.window)
    {
        const auto host = hostWindowOf (x.display, x.window);

        if (host != 0 && isViewable (x.display, host))
            X11Symbols::getInstance()->xSetInputFocus (x.display, host, RevertToParent, CurrentTime);
    }
   #else
    juce::ignoreUnused (editor);
   #endif
}

void takeKeys (const juce::Component& editor)
{
   #if JUCE_LINUX || JUCE_BSD
    JuceConnection x (editor.getPeer());

    if (x)
        askForKeyEvents (x.display, x.window, true);
   #else
    juce::ignoreUnused (editor);
   #endif
}
}
