/*
 * Plays a plug-in host on X. It opens its own Xlib connection and creates a top-level window named
 * Host: a bar of hostBarHeight above a child window of the editor's size. The editor is placed in
 * that child through a component added to the desktop with the child as its native parent. The
 * wrapper reports each editor size change, and the connection resizes both windows to match.
 * Queries ask the server about the window manager's frame, the focus and the key presses that
 * reached the top window.
 */
#include "HostWindow.h"
#include "WindowTest.h"
#include "XErrorTolerance.h"

#if JUCE_LINUX
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>

struct HostWindow::Connection
{
    Connection (juce::Point<int> topLeft, juce::Point<int> size)
    {
        // A window may go between the moment it is found and a request about it: that error is ignored.
        XErrorTolerance::install();
        display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return;

        root = DefaultRootWindow (display);
        // The top window is the bar taller than the requested size: for size (600, 400) it is 600
        // x (400 + hostBarHeight), and the embedding window sits below the bar at y =
        // hostBarHeight.
        top = XCreateSimpleWindow (display, root, topLeft.x, topLeft.y, (unsigned) size.x,
                                   (unsigned) (size.y + hostBarHeight), 0, 0, 0x505058);

        // Placed where asked, as a host restores its window's place.
        XSizeHints placement {};
        placement.flags = USPosition | PPosition;
        placement.x = topLeft.x;
        placement.y = topLeft.y;
        XSetWMNormalHints (display, top, &placement);

        XWMHints hints {};
        // The input hint tells the window manager that this window takes the keyboard focus when
        // it is given.
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints (display, top, &hints);
        XStoreName (display, top, "Host");
        XSelectInput (display, top, KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask);

        embedding = XCreateSimpleWindow (display, top, 0, hostBarHeight, (unsigned) size.x, (unsigned) size.y, 0, 0, 0);
        XMapWindow (display, embedding);
        XMapRaised (display, top);
        XSync (display, False);
    }

    ~Connection()
    {
        if (display == nullptr)
            return;

        // The window manager has let go of the window (its frame is gone)
        // before the connection closes: a window of the next connection may
        // get the same id, and must not be taken for this one.
        const auto framed = frame();
        XDestroyWindow (display, top);
        XSync (display, False);

        // A window that was never reparented has no separate frame to wait for. Otherwise the wait
        // ends once the server no longer knows the frame's id.
        if (framed != top)
            WindowTest::pumpUntil ([&] {
                XWindowAttributes attributes;
                return XGetWindowAttributes (display, framed, &attributes) == 0;
            });

        XCloseDisplay (display);
    }

    // Takes what the server sent: the key presses that reached the host's window.
    void readEvents()
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);

            // Only key presses on the top window are kept, as unshifted keysyms (index 0); every
            // other event read is dropped.
            if (event.type == KeyPress && event.xkey.window == top)
                keys.push_back ((unsigned long) XLookupKeysym (&event.xkey, 0));
        }
    }

    Window parentOf (Window window) const
    {
        Window rootOfTree = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        // A failed query reads as no parent, which ends the walks in frame and
        // focusIsInTheEmbeddedWindow.
        if (! XQueryTree (display, window, &rootOfTree, &parent, &children, &count))
            return 0;

        if (children != nullptr)
            XFree (children);

        return parent;
    }

    // The window manager's frame: the host window's ancestor just below the root.
    Window frame() const
    {
        Window window = top;

        // Climbs until the parent is the root. A window the window manager has not reparented is
        // its own frame, and waitUntilPlaced uses this to tell whether the window is framed yet.
        for (Window parent = parentOf (window); parent != 0 && parent != root; parent = parentOf (window))
            window = parent;

        return window;
    }

    juce::Rectangle<int> onScreen (Window window) const
    {
        Window rootOfTree = 0, child = 0;
        int x = 0, y = 0, screenX = 0, screenY = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;

        // The size comes from the geometry and the position from translating the window's origin
        // into root coordinates. If either call fails, the result is an empty rectangle.
        if (! XGetGeometry (display, window, &rootOfTree, &x, &y, &width, &height, &border, &depth)
            || ! XTranslateCoordinates (display, window, root, 0, 0, &screenX, &screenY, &child))
            return {};

        return { screenX, screenY, (int) width, (int) height };
    }

    Window focus() const
    {
        Window focused = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focused, &revertTo);
        return focused;
    }

    bool isViewable (Window window) const
    {
        XWindowAttributes attributes;
        // IsViewable requires the window and all its ancestors to be mapped.
        return XGetWindowAttributes (display, window, &attributes) && attributes.map_state == IsViewable;
    }

    void resize (int width, int height)
    {
        // The embedding window takes the editor's size and the top window adds the bar. XFlush
        // sends both requests without waiting for the server.
        XResizeWindow (display, embedding, (unsigned) width, (unsigned) height);
        XResizeWindow (display, top, (unsigned) width, (unsigned) (height + hostBarHeight));
        XFlush (display);
    }

    void move (juce::Point<int> topLeft)
    {
        XMoveWindow (display, top, topLeft.x, topLeft.y);
        XFlush (display);
    }

    Display* display = nullptr;
    Window root = 0, top = 0, embedding = 0;
    std::vector<unsigned long> keys;
};
#else
// Without X, display stays null, so isAvailable is false, and every query answers empty, zero or
// false.
struct HostWindow::Connection
{
    using Window = unsigned long;
    Connection (juce::Point<int>, juce::Point<int>) {}
    void readEvents() {}
    Window frame() const { return 0; }
    juce::Rectangle<int> onScreen (Window) const { return {}; }
    Window focus() const { return 0; }
    Window parentOf (Window) const { return 0; }
    bool isViewable (Window) const { return false; }
    void resize (int, int) {}
    void move (juce::Point<int>) {}
    void* display = nullptr;
    Window root = 0, top = 0, embedding = 0;
    std::vector<unsigned long> keys;
};
#endif

namespace
{
// What JUCE's VST3 wrapper puts on the desktop: a component holding the
// editor at its top-left, as large as the editor, whose peer is an X child of
// the host's window; the host follows its size.
class Wrapper : public juce::Component
{
public:
    // Takes the editor as a child at (0, 0) and matches its size at once, so the host window is
    // resized before the wrapper is shown.
    Wrapper (juce::Component& e, std::function<void (int, int)> resizeHost)
        : editor (&e), onResize (std::move (resizeHost))
    {
        setOpaque (true);
        addAndMakeVisible (e);
        e.setTopLeftPosition (0, 0);
        followEditor();
    }

    ~Wrapper() override
    {
        // The SafePointer is null if the editor was deleted first, so the editor is detached only
        // if it still exists. It is never deleted here.
        if (editor != nullptr)
            removeChildComponent (editor.getComponent());
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    // Every editor size change resizes the wrapper, and through onResize the host's two windows.
    void childBoundsChanged (juce::Component*) override { followEditor(); }

private:
    void followEditor()
    {
        if (editor == nullptr)
            return;

        setSize (editor->getWidth(), editor->getHeight());
        onResize (getWidth(), getHeight());
    }

    juce::Component::SafePointer<juce::Component> editor;
    std::function<void (int, int)> onResize;
};
}

HostWindow::HostWindow (juce::Point<int> topLeft, juce::Point<int> size)
    : connection (std::make_unique<Connection> (topLeft, size)), askedTopLeft (topLeft)
{
}

HostWindow::~HostWindow()
{
    release();
}

bool HostWindow::isAvailable() const noexcept
{
    return connection->display != nullptr && connection->top != 0;
}

bool HostWindow::waitUntilPlaced()
{
    // Placed means viewable, reparented into a frame, and with the frame's top-left where the
    // constructor asked.
    return isAvailable() && WindowTest::pumpUntil ([this] {
        connection->readEvents();
        const auto frame = connection->frame();
        return connection->isViewable (connection->top) && frame != connection->top
               && connection->onScreen (frame).getTopLeft() == askedTopLeft;
    });
}

void HostWindow::embed (juce::Component& editor)
{
    if (! isAvailable())
        return;

    // Only one editor is hosted at a time: any previous wrapper is taken off the desktop first.
    release();
    wrapper = std::make_unique<Wrapper> (editor, [this] (int w, int h) { connection->resize (w, h); });
    // The embedding window's id is passed as the native parent, so the wrapper's peer becomes an X
    // child of the host window.
    wrapper->addToDesktop (0, (void*) (juce::pointer_sized_uint) connection->embedding);
    wrapper->setVisible (true);
}

void HostWindow::release()
{
    // The peer goes before the wrapper. The destructor runs this before the connection closes, so
    // the wrapper's window is gone while its parent still exists.
    if (wrapper != nullptr)
        wrapper->removeFromDesktop();

    wrapper.reset();
}

bool HostWindow::moveTo (juce::Point<int> topLeft)
{
    if (! isAvailable())
        return false;

    connection->move (topLeft);
    // The new place is noted before the wait, so a later waitUntilPlaced checks against it too.
    // The result is the result of the wait.
    askedTopLeft = topLeft;
    return WindowTest::pumpUntil ([this] {
        connection->readEvents();
        return connection->onScreen (connection->frame()).getTopLeft() == askedTopLeft;
    });
}

juce::Rectangle<int> HostWindow::frameOnScreen() const
{
    return connection->onScreen (connection->frame());
}

juce::Rectangle<int> HostWindow::embeddingWindowOnScreen() const
{
    return connection->onScreen (connection->embedding);
}

bool HostWindow::hasFocus() const
{
    // True only when the top window itself holds the focus, not the embedded editor.
    return isAvailable() && connection->focus() == connection->top;
}

bool HostWindow::focusIsInTheEmbeddedWindow() const
{
    if (! isAvailable())
        return false;

    // Walks up from the focused window. The embedding window itself, or any window below it,
    // counts.
    for (auto window = connection->focus(); window != 0 && window != connection->root; window = connection->parentOf (window))
        if (window == connection->embedding)
            return true;

    return false;
}

const std::vector<unsigned long>& HostWindow::keysHeard()
{
    // Pending events are read first, so keys pressed since the last call are included. The
    // returned list keeps growing with later calls.
    if (isAvailable())
        connection->readEvents();

    return connection->keys;
}

void HostWindow::forgetKeys()
{
    // Reading first means key presses still pending on the connection are cleared along with those
    // already collected.
    keysHeard();
    connection->keys.clear();
}

juce::Point<int> HostWindow::barSpotOnScreen() const
{
    // A point on the bar, 20 px in from the top window's left edge and halfway down the bar.
    return connection->onScreen (connection->top).getTopLeft().translated (20, hostBarHeight / 2);
}

