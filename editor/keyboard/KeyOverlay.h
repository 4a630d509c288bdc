#pragma once

#include "PianoKey.h"

// The transparent layer over the piano's keys that takes the mouse: a press
// plays the key under it, a drag glides from key to key, the release lets go
// of every key. Message thread only.
class KeyOverlay : public juce::Component
{
public:
    explicit KeyOverlay (const juce::OwnedArray<PianoKey>& keys);
    ~KeyOverlay() override;

    // The key under a point of the overlay, or -1.
    int keyAt (int x, int y) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // Lets go of every key (the release, or the piano being hidden).
    void releaseAll();

    const juce::OwnedArray<PianoKey>& keys;
    const int keyCount = 65;
    int dragKey = -1;

private:
    PianoKey* keyWithIndex (int index) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyOverlay)
};
