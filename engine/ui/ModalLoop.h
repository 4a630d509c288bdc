#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One blocking call of the windows: a popup menu, a message box or a file
// chooser that runs the framework's modal loop on behalf of a component, its
// caller. A host may close the plug-in's window while such a loop runs (a
// project closes, a control surface switches tracks, a native chooser keeps
// the host's windows live), so:
// - once the loop has returned, the caller tells whether it still exists:
//   the runners then give no answer and nothing acts for a window that is gone;
// - a window that closes first ends every loop run for a component inside it,
//   with the menus, boxes and dialogs of those loops;
// - listeners hear each time a loop begins (before its menu, box or dialog
//   shows) and has ended: a key let go while a menu had the keyboard reached
//   the menu, not the note players.
// Message thread only.
class ModalLoop
{
public:
    explicit ModalLoop (juce::Component& caller);
    ~ModalLoop();

    // The caller was deleted while the loop ran.
    bool isCallerGone() const noexcept { return caller == nullptr; }

    // Ends every loop run for `window` or a component inside it (and the loops
    // nested in those): their menus, boxes and dialogs close with no answer
    // and the loops return once the message loop runs again.
    static void endAllFor (const juce::Component& window);

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void modalLoopStarted() {}
        virtual void modalLoopEnded() = 0;
    };

    static void addListener (Listener* listener);
    static void removeListener (Listener* listener);

private:
    bool belongsTo (const juce::Component& window) const;

    // Whether `component` was modal already when this loop began.
    bool wasModalBefore (const juce::Component* component) const;

    juce::Component::SafePointer<juce::Component> caller;

    // The framework's modal components when the loop began: any other that is
    // modal later became so during the loop (its menu, box or dialog, or a
    // nested loop's). One of these that closes meanwhile leaves the others as
    // they were; a component deleted since is no longer in the list.
    juce::Array<juce::Component::SafePointer<juce::Component>> modalBefore;

    JUCE_DECLARE_NON_COPYABLE (ModalLoop)
};
