#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small split-point strip of the "AB MODE" panel in its small form: a
// 128-note keyboard with the keys from the split point up shaded. It only
// shows; a click released on it broadcasts a change message, which the
// panel turns into a request to zoom it. Message thread only.
class ZoneKeyClass : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    ZoneKeyClass();
    ~ZoneKeyClass() override;

    // Set by the panel; the owner repaints after changing the key.
    float scale = 1.0f;
    int key = 0;   // the split point shown

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Image keyboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClass)
};
