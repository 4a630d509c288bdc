#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Return and Escape of a panel open as a dialog: Return does what its
// default button does, Escape what its cancel or close does. The panel wants
// the keyboard focus from now on, so it has the keys once its owner gives
// them to it on showing it, or once it is clicked; it gives them up with
// itself (hidden or deleted). An answer tells whether it applied (false when
// its button is not shown now: the key goes on). Every other key goes on to
// the parents, and so to the host: a dialog never eats Space or letters.
// An answer may close or delete the panel; nothing here is touched after it.
class DialogKeys : private juce::KeyListener
{
public:
    using Answer = std::function<bool()>;

    // Either answer may be empty: that key goes on.
    DialogKeys (juce::Component& dialog, Answer onReturn, Answer onEscape);

    // A panel with one way out (OK, a close mark, a click anywhere): both keys take it.
    DialogKeys (juce::Component& dialog, const Answer& onEither) : DialogKeys (dialog, onEither, onEither) {}
    ~DialogKeys() override;

    // What an owner does once it has shown the panel: the panel takes the
    // keys (not while its window is off screen).
    static void giveKeysTo (juce::Component& dialog);

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

    juce::Component& dialog;
    const Answer onReturn, onEscape;

    JUCE_DECLARE_NON_COPYABLE (DialogKeys)
};
