#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Texts of parameter values and the popup menus built from them.
//
// A component only so that it sits in the component tree like the other data
// holders; it is never shown. Every text function is a pure function of its
// arguments, reads nothing but constant tables and may be called from any
// thread (the host asks for parameter texts from its own threads). The menus
// run synchronously on the message thread.
class ParDes : public juce::Component
{
public:
    ParDes() = default;
    ~ParDes() override = default;

    // The text of `value` shown by `displayKind`; empty for a value outside
    // the kind's list and for an unknown kind.
    static juce::String valueToText (int displayKind, int value);

    // "C0", "C#5", "G10" ...; a negative note gives the octave number alone.
    static juce::String noteName (int note);

    // Program category 0..25; empty for any other number.
    static juce::String categoryName (int category);

    // The value text of a program parameter from its stored byte: the byte is
    // read as the parameter's value (signed where its minimum is negative)
    // and shown by the parameter's DisplayKind.
    static juce::String parameterValueText (int parameterIndex, int storedByte);

    // Black popup menus with white text and a grey highlight.
    static std::unique_ptr<juce::LookAndFeel_V2> makePopupLookAndFeel();

    // Menu contents: item id = value + 1 (category + 1, note + 1).
    static juce::PopupMenu buildValueMenu (int displayKind, int count);
    static juce::PopupMenu buildCategoryMenu();
    static juce::PopupMenu buildNoteMenu();

    // Values 0..count (both included) of the kind, attached to `target`, which
    // is the caller (PopupMenuRunner); the chosen value, or -1 when dismissed.
    static int showValueMenu (juce::Component& target, int displayKind, int count);

    // The 26 categories attached to `target`, the caller; the chosen item id
    // 1..26 (category + 1), or 0 when dismissed.
    static int showCategoryMenu (juce::Component& target);

    // Notes 0..127 at the mouse position for `caller`; the chosen note, or -1 when dismissed.
    static int showNoteMenu (juce::Component& caller);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParDes)
};
