#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The small three-bar menu button at the left of the editor page's top
// strip. Every mouse release over it broadcasts a change message with change
// code 128; the main component then opens the librarian window. Message
// thread only.
class AppSetBarBut : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    explicit AppSetBarBut (MidiCntrState* model);
    ~AppSetBarBut() override;

    int changeCode = 0;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    [[maybe_unused]] MidiCntrState* model;   // kept for its owners; the button itself needs nothing of it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSetBarBut)
};
