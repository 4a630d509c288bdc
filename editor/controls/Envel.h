#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VarnixAudioProcessor;

// What an envelope graph reports with its change message.
namespace EnvelChangeCode
{
enum : int
{
    valuesDragged = 1,      // attack, decay, sustain or release moved
    released = 66,          // 100 ms after a left-button release
    handleGrabbed = 67,
    zoomRequested = 100     // right-click, or a click while the graph is shown small
};
}

// The envelope picture of the filter, amplifier and envelope 3 / 4 sections:
// attack, decay, sustain and release (not the delay) as a filled outline,
// with three handles to drag: the attack peak, the sustain plateau (decay
// sideways, sustain up and down) and the release end. The owning panel turns
// a dragged change into edits of its four controls, and the values come back
// through setValue like any parameter change. Message thread only.
class Envel : public juce::Component,
              public juce::ChangeBroadcaster,
              public juce::Timer
{
public:
    explicit Envel (VarnixAudioProcessor* processor);
    ~Envel() override;

    // Stores one value (0 attack, 1 decay, 2 sustain, 3 release), redraws.
    void setValue (int which, int value);
    void setValues (int newAttack, int newDecay, int newSustain, int newRelease);

    // The grabbable handle under a point of the graph, or -1.
    enum Handle { none = -1, attackPeak = 0, sustainPlateau = 1, releaseEnd = 2 };
    int handleAt (juce::Point<int> position) const noexcept;

    // Corner n (0..4) of the outline, unscaled.
    juce::Point<float> corner (int n) const noexcept { return { cornerX[n], cornerY[n] }; }
    const juce::Path& getOutline() const noexcept { return outline; }

    int changeCode = 0;
    float attack = 30.0f, decay = 30.0f, sustain = 30.0f, release = 30.0f;
    int section = 0;     // ParameterGroup of the owning panel: 3, 5, 9 or 10
    float scale = 1.0f;

    static constexpr float unitsPerValue = 48.0f / 127.0f;
    static constexpr float envelopeHeight = 54.0f, left = 16.0f, top = 16.0f;
    static constexpr float pixelsPerStep = 1.5f;   // drag distance per value, at every scale
    static constexpr float zoomThreshold = 0.6f;
    static constexpr int sustainMaximum = 127, timeMaximum = 127;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

private:
    void updatePath();
    void report (int code);

    [[maybe_unused]] VarnixAudioProcessor* processor;   // the owner's; the graph itself needs nothing of it
    juce::Image background, overlay;
    juce::Path outline;
    float cornerX[5] {}, cornerY[5] {};
    float startAttack = 0.0f, startDecay = 0.0f, startSustain = 0.0f, startRelease = 0.0f;
    bool dragging = false;
    int handle = none;
    juce::Point<int> pressPosition, lastDrag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Envel)
};
