/*
 * Drives the X server's own pointer and keyboard through a second Xlib connection with the XTest
 * extension, so the events reach JUCE's windows as a user's would. moveTo runs the message loop
 * until the server itself places the component's window under the target point, then fakes the
 * motion. press and release count what was sent, while the global mouse listener counts what JUCE
 * delivered, and handled() compares the two. clickOnScreen stamps a time that makes the next press
 * wait out the window manager's double-click time. Off Linux, a Connection of no-ops makes
 * isAvailable false.
 */
#include "RealInput.h"
#include "WindowTest.h"
#include "XErrorTolerance.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#if JUCE_LINUX
 #include <X11/Xatom.h>
 #include <X11/Xlib.h>
 #include <X11/extensions/XTest.h>

// A connection of its own to the X server, beside JUCE's: the events it makes
// come from the server, not from it.
struct RealInput::Connection
{
    Connection()
    {
        // A window may go between the moment it is found and a request about it: that error is ignored.
        XErrorTolerance::install();
        // A null name opens the display named by the DISPLAY environment variable; when that
        // fails, display stays null and hasXTest stays false.
        display = XOpenDisplay (nullptr);

        int event = 0, error = 0, major = 0, minor = 0;
        // The extension's event base, error base and version are asked for but never used; only
        // the yes or no matters.
        hasXTest = display != nullptr && XTestQueryExtension (display, &event, &error, &major, &minor);
    }

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isAvailable() const noexcept { return hasXTest; }

    // The server has handled every request so far: the events they made are on their way to the windows.
    void sync() { XSync (display, False); }

    Window root() const { return DefaultRootWindow (display); }

    // The window's top-left on the screen, as the server has it.
    juce::Point<int> originOf (Window window) const
    {
        int x = 0, y = 0;
        Window child = 0;
        // Translating the window's (0,0) into root coordinates gives its top-left on the screen;
        // if the call fails, the result stays (0,0).
        XTranslateCoordinates (display, window, root(), 0, 0, &x, &y, &child);
        return { x, y };
    }

    // A window embedded in another client's window (a host's): neither on
    // the root nor the window manager's client.
    bool isEmbedded (Window window) const
    {
        Window rootOfTree = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        // The tree query is needed only for the parent; a window already gone counts as not
        // embedded.
        if (! XQueryTree (display, window, &rootOfTree, &parent, &children, &count))
            return false;

        if (children != nullptr)
            XFree (children);

        // Reading zero items of WM_STATE is enough, since only the returned type matters: None
        // means the property is absent. A window manager's client carries it even after being
        // reparented into a frame.
        const auto wmState = XInternAtom (display, "WM_STATE", False);
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty (display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items, &after, &data);

        if (data != nullptr)
            XFree (data);

        // A top-level window reparented by the window manager also has a parent other than the
        // root, but it has WM_STATE; only a window in another client's window has neither.
        return parent != root() && type == None;
    }

    // The server finds `window` among the shown windows under the screen
    // point, topmost first, walking down from the root.
    bool showsAt (Window window, juce::Point<int> at) const
    {
        // Each translation from the root into `parent` reports the topmost mapped child of
        // `parent` containing the point, so the loop descends one level per pass.
        for (Window parent = root();;)
        {
            int x = 0, y = 0;
            Window child = 0;

            // A failed translation, or no child under the point, means the descent ended without
            // reaching `window`.
            if (! XTranslateCoordinates (display, root(), parent, at.x, at.y, &x, &y, &child) || child == 0)
                return false;

            if (child == window)
                return true;

            parent = child;
        }
    }

    // Where the server has the pointer, which windows it is in (outermost
    // first), its buttons, and whether another client holds it grabbed.
    juce::String describePointer() const
    {
        Window rootReturn = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        juce::String text;

        if (! XQueryPointer (display, root(), &rootReturn, &child, &rootX, &rootY, &x, &y, &mask))
            return "the pointer is on another screen";

        // X keeps Button1Mask to Button5Mask in bits 8 to 12, so the left button alone shows as 1
        // and the right button alone as 4.
        text << "pointer at " << rootX << "," << rootY << ", buttons " << juce::String::toHexString ((int) (mask >> 8) & 0x1f) << ", in";

        // Queries again inside each child the pointer is in, appending ids from outermost to
        // innermost until no child remains.
        for (Window parent = root(); child != 0;)
        {
            text << " 0x" << juce::String::toHexString ((juce::int64) child);
            parent = child;

            if (! XQueryPointer (display, parent, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask))
                break;
        }

        // A grab attempt is a probe: success is undone at once, AlreadyGrabbed means another
        // client holds the pointer, and any other result means it is frozen or the root is not
        // viewable.
        const auto grab = XGrabPointer (display, root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);

        if (grab == GrabSuccess)
            XUngrabPointer (display, CurrentTime);

        // Syncs so that the ungrab has reached the server before the connection is used again.
        XSync (display, False);
        text << (grab == GrabSuccess ? "; nobody holds it grabbed" : grab == AlreadyGrabbed ? "; another client holds it grabbed" : "; it is frozen or not viewable");
        return text;
    }

    void move (juce::Point<int> at)
    {
        // A screen of -1 moves the pointer on the screen it is already on.
        XTestFakeMotionEvent (display, -1, at.x, at.y, CurrentTime);
        sync();
    }

    void button (unsigned int number, bool down)
    {
        XTestFakeButtonEvent (display, number, down ? True : False, CurrentTime);
        sync();
        // Held buttons are remembered so letGo can release them.
        down ? (void) buttonsHeld.insert (number) : (void) buttonsHeld.erase (number);
    }

    void key (unsigned long keysym, bool down)
    {
        // A keycode of 0 means no key in the display's keymap makes this keysym; the failure is
        // recorded and no event is sent.
        const auto code = XKeysymToKeycode (display, (KeySym) keysym);
        EXPECT_NE (code, 0) << "no key of the display makes keysym " << keysym;

        if (code == 0)
            return;

        XTestFakeKeyEvent (display, code, down ? True : False, CurrentTime);
        sync();
        down ? (void) keysHeld.insert (code) : (void) keysHeld.erase (code);
    }

    void nudge (Window window)
    {
        // The zeroed client message carries no data. With propagation off and an empty mask, it
        // goes to the client that created the window, which is enough to give JUCE's socket
        // something to read.
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XA_STRING;
        event.xclient.format = 32;
        XSendEvent (display, window, False, NoEventMask, &event);
        sync();
    }

    void focus (Window window)
    {
        // If the window later becomes unviewable, the focus falls back to its parent.
        XSetInputFocus (display, window, RevertToParent, CurrentTime);
        sync();
    }

    // Every button and key let go, the pointer in the display's far corner
    // (where a window that opens next gets no event from it).
    void letGo()
    {
        for (auto code : std::set<unsigned int> (keysHeld))
            XTestFakeKeyEvent (display, code, False, CurrentTime);

        for (auto number : std::set<unsigned int> (buttonsHeld))
            XTestFakeButtonEvent (display, number, False, CurrentTime);

        const int screen = DefaultScreen (display);
        // The bottom-right pixel, for example (1919, 1079) on a 1920×1080 screen.
        XTestFakeMotionEvent (display, screen, DisplayWidth (display, screen) - 1, DisplayHeight (display, screen) - 1,
                              CurrentTime);
        sync();
        keysHeld.clear();
        buttonsHeld.clear();
    }

    Display* display = nullptr;
    bool hasXTest = false;
    std::set<unsigned int> buttonsHeld, keysHeld;
};
#else
// Window uses X's unsigned long type so the shared code below compiles unchanged.
struct RealInput::Connection
{
    using Window = unsigned long;
    bool isAvailable() const noexcept { return false; }
    juce::Point<int> originOf (Window) const { return {}; }
    bool isEmbedded (Window) const { return false; }
    bool showsAt (Window, juce::Point<int>) const { return false; }
    juce::String describePointer() const { return {}; }
    void move (juce::Point<int>) {}
    void button (unsigned int, bool) {}
    void key (unsigned long, bool) {}
    void nudge (Window) {}
    void focus (Window) {}
    void letGo() {}
};
#endif

namespace
{
// A point of the desktop in the screen's own pixels.
juce::Point<int> onScreen (juce::Point<float> desktopPoint)
{
    // Scales desktop units to physical pixels; at a scale of 2, desktop (100, 50) becomes (200,
    // 100).
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical (desktopPoint).roundToInt();
}

unsigned long windowOf (juce::ComponentPeer& peer)
{
    // On X, a peer's native handle is its Window id, passed through a pointer-sized integer.
    return (unsigned long) (juce::pointer_sized_uint) peer.getNativeHandle();
}
}

RealInput::RealInput() : connection (std::make_unique<Connection>())
{
    // The global listener hears mouseDown and mouseUp from every JUCE component, which feeds the
    // heard counts.
    if (isAvailable())
        juce::Desktop::getInstance().addGlobalMouseListener (this);
}

RealInput::~RealInput()
{
    if (isAvailable())
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
        connection->letGo();
    }
}

bool RealInput::isAvailable() const noexcept
{
    return connection->isAvailable();
}

bool RealInput::moveTo (juce::Component& component, juce::Point<float> position)
{
    if (! isAvailable())
        return false;

    // The component may be deleted while the message loop runs, so it is held through a
    // SafePointer.
    const juce::Component::SafePointer<juce::Component> target (&component);
    juce::Point<int> at;

    // The window is where the framework put it, and nothing covers the point.
    // A window embedded in a host's is wherever the host's window is: the
    // framework's idea of that place may be old, the server's is not.
    const bool shown = WindowTest::pumpUntil ([&] {
        auto* peer = target != nullptr ? target->getPeer() : nullptr;

        if (peer == nullptr)
            return false;

        const auto window = windowOf (*peer);
        const auto origin = connection->originOf (window);
        // The point in the peer's component coordinates, scaled to the window's own pixels.
        const auto inWindow = peer->getComponent().getLocalPoint (target, position) * (float) peer->getPlatformScaleFactor();

        if (connection->isEmbedded (window))
        {
            // For an embedded window, the server's origin plus the offset is the only position to
            // trust.
            at = origin + inWindow.roundToInt();
            return connection->showsAt (window, at);
        }

        at = onScreen (target->localPointToGlobal (position));
        // For a top-level window, the framework and the server must agree on the origin; until the
        // window manager has placed the window they differ, and the loop keeps running.
        return origin == onScreen (peer->localToGlobal (juce::Point<float>())) && connection->showsAt (window, at);
    });

    // `at` holds the point from the last successful check.
    if (shown)
        connection->move (at);

    return shown;
}

void RealInput::press (Button button)
{
    if (clickedElsewhereAt != 0)
    {
        // The wait adds a 50 ms margin; after a click at counter 10 000, the press waits until the
        // counter passes 10 550.
        const auto until = clickedElsewhereAt + windowManagerDoubleClickMs + 50;
        WindowTest::pumpUntil ([until] { return juce::Time::getMillisecondCounter() > until; });
        clickedElsewhereAt = 0;
    }

    ++pressesSent;
    // The framework's click counter is snapshotted so describeHandling can report the presses JUCE
    // counted since this one.
    clicksCountedAtLastPress = juce::Desktop::getInstance().getMouseButtonClickCounter();
    connection->button ((unsigned int) button, true);
}

void RealInput::release (Button button)
{
    ++releasesSent;
    connection->button ((unsigned int) button, false);
}

void RealInput::clickOnScreen (juce::Point<int> at, Button button)
{
    if (! isAvailable())
        return;

    connection->move (at);
    connection->button ((unsigned int) button, true);
    connection->button ((unsigned int) button, false);
    // jmax keeps the stamp non-zero, since 0 means there was no click elsewhere.
    clickedElsewhereAt = juce::jmax ((juce::uint32) 1, juce::Time::getMillisecondCounter());   // the server has both (button() waits for it)
}

bool RealInput::click (juce::Component& component, juce::Point<float> position, Button button)
{
    if (! moveTo (component, position))
        return false;

    press (button);
    release (button);
    return true;
}

void RealInput::pressKey (unsigned long keysym)
{
    connection->key (keysym, true);
}

void RealInput::releaseKey (unsigned long keysym)
{
    connection->key (keysym, false);
}

void RealInput::typeKey (unsigned long keysym)
{
    pressKey (keysym);
    releaseKey (keysym);
}

void RealInput::giveFocusTo (juce::Component& component)
{
    if (auto* peer = component.getPeer())
        connection->focus (windowOf (*peer));
}

void RealInput::nudge (juce::Component& component)
{
    if (auto* peer = component.getPeer())
        connection->nudge (windowOf (*peer));
}

bool RealInput::handled() const noexcept
{
    // Both counts must match; one press lost, for example to a window that closed, keeps this
    // false.
    return pressesHeard == pressesSent && releasesHeard == releasesSent;
}

juce::String RealInput::describeHandling() const
{
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto* under = mouse.getComponentUnderMouse();

    return "presses sent " + juce::String (pressesSent) + ", heard " + juce::String (pressesHeard)
         + "; releases sent " + juce::String (releasesSent) + ", heard " + juce::String (releasesHeard)
         + "; the framework counted " + juce::String (juce::Desktop::getInstance().getMouseButtonClickCounter() - clicksCountedAtLastPress)
         + " presses since the last one sent"
         + "; the framework's mouse: " + (mouse.isDragging() ? "dragging" : "not dragging")
         + (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() ? ", a button down" : ", no button down")
         + ", over " + (under != nullptr ? under->getName().quoted() + " (" + typeid (*under).name() + ")" : juce::String ("nothing"))
         + "; " + connection->describePointer();
}

void RealInput::mouseDown (const juce::MouseEvent&)
{
    // Counts every press any JUCE component receives, through the global listener.
    ++pressesHeard;
}

void RealInput::mouseUp (const juce::MouseEvent&)
{
    ++releasesHeard;
}
