#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// One key of the on-screen piano. Its note is its index + 12 x the model's
// keyboard octave at the press; the release ends that same note on the
// channel the press used, and so does the key's destruction. It repaints
// itself 20 ms after a press and 30 ms after a release, and only when what it
// shows is out of date. Message thread only.
class PianoKey : public juce::Component,
                 public juce::ChangeBroadcaster,   // kept for its owner; never broadcasts
                 public juce::Timer
{
public:
    enum Kind { white = 0, black = 1 };

    static constexpr int whiteWidth = 25, whiteHeight = 152;
    static constexpr int blackWidth = 16, blackHeight = 100;
    static constexpr int pressRepaintMs = 20, releaseRepaintMs = 30;

    PianoKey (MidiCntrState* model, int kind, int index);
    ~PianoKey() override;

    // y in the piano's pixels: with the keyboard velocity below 6 it gives
    // the velocity (deeper is louder).
    void press (int y);
    void release();

    // The velocity of a hit at an unscaled depth y, or -1 when it misses.
    static int velocityAtDepth (int kind, double y);

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    MidiCntrState* model;
    bool shownDown = false;
    bool down = false;
    float scale = 1.0f;
    const int kind;
    const int index;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float upperLeft = 0.0f;

private:
    int soundingNote = -1;
    int soundingChannel = 1;   // the channel of the press's note-on

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKey)
};
