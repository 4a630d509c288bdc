#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The octave strip: a miniature 128-note keyboard with the piano's 65 notes
// bright and the rest shaded. A click or drag picks the piano's lowest C and
// stores the model's keyboard octave. Message thread only.
class OctaveKeyClass : public juce::Component,
                       public juce::ChangeBroadcaster   // kept for its owner; never broadcasts
{
public:
    static constexpr int stripWidth = 269;    // "kbd_octave_strip"
    static constexpr int stripHeight = 18;
    static constexpr float whiteKeyWidth = 3.573f;
    static constexpr int octaveWidth = 25;
    static constexpr int highestStart = 72;

    explicit OctaveKeyClass (MidiCntrState* model);
    ~OctaveKeyClass() override;

    // Below 12 gives 0, 12..71 the C at or below, 72 and above 72.
    void setOctaveStart (int note);

    // The note under an unscaled x of the miniature keyboard, and the other way.
    static int noteAtX (float x);
    static int noteX (int note);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    MidiCntrState* model;
    float scale = 1.0f;
    int octaveStart = 0;
    int window = 65;

private:
    void pick (const juce::MouseEvent&);

    juce::Image strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctaveKeyClass)
};
