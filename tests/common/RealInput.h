#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The display's own mouse and keyboard, driven as a user drives them: the X
// server makes the events (its XTest extension) and sends them to whichever
// window it finds under the pointer or holding the input focus, and they
// reach the plug-in through JUCE's event loop like any user's input. A
// release therefore reaches only a window that is still there, a press gives
// the window the focus, and the framework's idea of the buttons held is its
// own. Needs a display of the test's own (tools/with-display.sh --private):
// the pointer and the keys are the whole display's.
//
// Sending never waits: a test runs the message loop until what it expects
// holds (WindowTest::pumpUntil; `handled()` for the pointer). On
// destruction every button and key still held is let go and the pointer
// goes back to the display's far corner. Linux only (elsewhere it is never
// available). Message thread only.
class RealInput : private juce::MouseListener
{
public:
    enum class Button { left = 1, middle = 2, right = 3 };

    RealInput();
    ~RealInput() override;

    // The display answers and has the XTest extension.
    bool isAvailable() const noexcept;

    // Moves the pointer to `position` in `component`'s own coordinates, once
    // the window system shows the component's window there (the message loop
    // runs until it does); false when it never did.
    bool moveTo (juce::Component& component, juce::Point<float> position);

    void press (Button button);
    void release (Button button);

    // Moves there, presses and releases; false when the pointer could not get there.
    bool click (juce::Component& component, juce::Point<float> position, Button button = Button::left);

    // A click at a point of the screen (in the server's pixels), on a window
    // of another client: the plug-in hears none of it (handled() does not count it).
    // The next press waits until the window manager's double-click time has
    // passed: openbox takes a press within it after a click on a client's
    // window as part of that click, and the plug-in never hears it (a
    // person's next click comes later than a test's).
    void clickOnScreen (juce::Point<int> at, Button button = Button::left);

    // openbox's default double-click time (its rc.xml).
    static constexpr juce::uint32 windowManagerDoubleClickMs = 500;

    // A key by its X keysym (a Latin-1 character is its own keysym: ' ', 'z').
    void pressKey (unsigned long keysym);
    void releaseKey (unsigned long keysym);
    void typeKey (unsigned long keysym);

    // Asks the X server to give the window of `component` the input focus
    // (wait for ComponentPeer::isFocused).
    void giveFocusTo (juce::Component& component);

    // Sends the window of `component` an event that means nothing to it, as
    // a user's next key or mouse move would come. JUCE reads its connection
    // only when the socket has data, and a round trip of its own between
    // (its menus ask for the pointer 20 times a second) can leave the keys
    // just typed in Xlib's queue until the next event arrives.
    void nudge (juce::Component& component);

    // Every press and release sent so far has reached a component of the
    // plug-in (one whose own handling deleted it, a window closed under the
    // press, is not heard: this stays false).
    bool handled() const noexcept;
    // The counts handled() compares, for a failure's message.
    juce::String describeHandling() const;

private:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    struct Connection;
    std::unique_ptr<Connection> connection;
    int pressesSent = 0, releasesSent = 0, clicksCountedAtLastPress = 0;
    juce::uint32 clickedElsewhereAt = 0;   // 0: no click on another client's window since the last press
    int pressesHeard = 0, releasesHeard = 0;

    JUCE_DECLARE_NON_COPYABLE (RealInput)
};
