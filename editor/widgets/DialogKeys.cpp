/*
 * Hooks a key listener onto a dialog panel that maps Return and Escape to its answers and lets
 * every other key go on unhandled.
 */
#include "DialogKeys.h"

DialogKeys::DialogKeys (juce::Component& d, Answer forReturn, Answer forEscape)
    : dialog (d), onReturn (std::move (forReturn)), onEscape (std::move (forEscape))
{
    dialog.setWantsKeyboardFocus (true);
    dialog.addKeyListener (this);
}

DialogKeys::~DialogKeys()
{
    dialog.removeKeyListener (this);
}

void DialogKeys::giveKeysTo (juce::Component& dialog)
{
    if (dialog.isShowing())
        dialog.grabKeyboardFocus();
}

bool DialogKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const Answer* chosen = key.isKeyCode (juce::KeyPress::returnKey)   ? &onReturn
                           : key.isKeyCode (juce::KeyPress::escapeKey) ? &onEscape
                                                                       : nullptr;
    // An unbound key or an empty answer returns false, so the key travels on to the parents.
    if (chosen == nullptr || ! *chosen)
        return false;

    // A copy runs: the answer may delete the panel, and this with it.
    const auto run = *chosen;
    return run();
}
