#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Drives real components in real windows (under tools/with-display.sh):
// mouse and key events go through the window's peer, so hit-testing, the
// routing to children, mouse capture during drags and keyboard focus are the
// framework's own. Positions are in the given component's own coordinates
// (its transform and scale included). Message thread only.
namespace WindowTest
{
// A component shown in a window of its own on the desktop while this lives.
class OnScreen
{
public:
    explicit OnScreen (juce::Component& component, juce::Point<int> topLeft = { 40, 40 });
    ~OnScreen();

    juce::ComponentPeer& peer() const;

private:
    juce::Component& component;
    JUCE_DECLARE_NON_COPYABLE (OnScreen)
};

// Mouse buttons and keys held; a plain left button by default.
inline const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };

// Single events. `component` must be showing in a window (OnScreen, or a
// child of a window's content).
void mouseMove (juce::Component& component, juce::Point<float> position);
void mouseDown (juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttons = left);
void mouseDrag (juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttons = left);
void mouseUp (juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttonsReleased = left);
void mouseWheel (juce::Component& component, juce::Point<float> position, float deltaY);

// A press and release at one point, apart in time from any earlier click (no double-click).
void click (juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttons = left);
void rightClick (juce::Component& component, juce::Point<float> position);

// A click on a control that acts one message after its press (the
// librarian's buttons): on return, what the press posted has been handled.
void clickAndHandle (juce::Component& component, juce::Point<float> position);
void doubleClick (juce::Component& component, juce::Point<float> position);

// Press at `from`, move to `to` in `steps` equal moves, release at `to`.
void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps = 8,
           juce::ModifierKeys buttons = left);

// A key press delivered to the window's focused component (give the focus
// first: component.grabKeyboardFocus()). True when a component used it.
bool keyPress (juce::Component& componentInWindow, const juce::KeyPress& key);

// Runs the message loop for a while: async updates, timers, change
// broadcasts and repaints all happen. However slowly the machine runs, every
// message posted before the end of that time has been handled on return.
void pump (int milliseconds = 30);

// Runs the message loop until `condition` holds; false when it never did.
// The bound is generous (the sanitizers on two loaded cores): it is reached
// only when something is wrong.
inline constexpr int patientMs = 30000;
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = patientMs);

// Runs the message loop until every message posted before the call has been
// handled (the queue is first in, first out); false when that never happened.
bool pumpPostedMessages();

// Runs the message loop until the window system shows the top-level window
// `window` at `topLeft` (desktop coordinates) and the framework has it there
// too: the window manager has answered every move asked so far, so no late
// answer of its takes the window back. False when that never happened.
bool waitUntilWindowAt (juce::Component& window, juce::Point<int> topLeft);

// The same, where the framework has the window now (after it was shown).
bool waitUntilWindowSettled (juce::Component& window);

// The component as it paints itself now (children included), at `scale`.
juce::Image snapshot (juce::Component& component, float scale = 1.0f);

// Saves a snapshot (or any image) as <name>.png in build/test-artifacts/,
// where a person looks at it; returns the file.
juce::File saveSnapshot (juce::Component& component, const juce::String& name, float scale = 1.0f);
juce::File saveImage (const juce::Image& image, const juce::String& name);

// The folder the snapshots go to (created when missing).
juce::File artifactsFolder();
}
