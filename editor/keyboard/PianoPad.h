#pragma once

#include "KeyOverlay.h"
#include "PianoKey.h"

#include <memory>

class MidiCntrState;

// The on-screen piano: 65 keys from a C up to the E 64 semitones higher
// (38 white), under a transparent overlay that takes the mouse.
class PianoPad : public juce::Component
{
public:
    static constexpr int numKeys = 65;
    static constexpr int numWhiteKeys = 38;
    static constexpr int numTableOctaves = 12;

    explicit PianoPad (MidiCntrState* model);
    ~PianoPad() override;

    // Places the piano in its panel and every key at `scale`.
    void setScale (float scale);

    void paint (juce::Graphics&) override;

    MidiCntrState* model;
    juce::OwnedArray<PianoKey> keys;   // index order; children
    float scale = 1.0f;
    std::unique_ptr<KeyOverlay> overlay;
    juce::Array<int> keyKinds;         // PianoKey::Kind per key
    juce::Array<int> keyNumbers;       // white: the white width; black: unscaled x within its octave

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoPad)
};
