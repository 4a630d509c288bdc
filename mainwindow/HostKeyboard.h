#pragma once

#include "ModalLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Leaves the computer keyboard to the host while no part of the plug-in's
// editor uses it: Space stays the host's transport after a click on a knob, a
// section or a button. A part uses the keys while it has the keyboard focus
// (the note label once clicked, a text field, a panel that answers Return
// and Escape) and while a menu or box is open. It looks again after every
// press and release in the editor, every change of the keyboard focus and
// every end of a menu or box, once the click's own handling is done; the keys
// come back to the editor's window at once with a press and as a menu or box
// begins.
//
// It matters on Linux, where the framework takes the input focus for the
// editor's window on every click and passes no unused key on to the host
// (NativeWindow::leaveKeysToHost); on Windows the framework already passes
// unused keys to the host's window, and this changes nothing. Message thread
// only.
class HostKeyboard : private juce::ComponentMovementWatcher,
                     private juce::FocusChangeListener,
                     private ModalLoop::Listener,
                     private juce::AsyncUpdater
{
public:
    explicit HostKeyboard (juce::Component& editor);
    ~HostKeyboard() override;

    // A part of the editor uses the keys now.
    bool editorUsesKeys() const;

private:
    // Hears every press and release in the editor and its children.
    struct Clicks : juce::MouseListener
    {
        explicit Clicks (HostKeyboard& k) : keyboard (k) {}
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        HostKeyboard& keyboard;
    };

    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { triggerAsyncUpdate(); }
    void componentVisibilityChanged() override { triggerAsyncUpdate(); }
    void globalFocusChanged (juce::Component*) override { triggerAsyncUpdate(); }
    void modalLoopStarted() override;
    void modalLoopEnded() override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;

    juce::Component& editor;
    Clicks clicks { *this };

    JUCE_DECLARE_NON_COPYABLE (HostKeyboard)
};
