#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the large split-point strip reports with its change message.
namespace ZoneKeyChangeCode
{
enum : int
{
    keyChosen = 65,      // a press or a release: the key to commit
    keyPreviewed = 68    // a drag step: the key to show
};
}

// The large split-point strip of the zoomed "AB MODE" panel: a 128-note
// keyboard with the keys below the split point shaded, on which the user
// chooses the split point by pressing and dragging. It only draws and
// reports; the panel reads the change code and the key when the message
// arrives. Keys above the synthesizer's highest split point are taken as
// that point. Message thread only.
class ZoneKeyClassB : public juce::Component,
                      public juce::ChangeBroadcaster
{
public:
    ZoneKeyClassB();
    ~ZoneKeyClassB() override;

    // Shows a key; the key already shown does nothing.
    void setKey (int newKey);

    // The key under an x position of the strip (beyond its left end below 0).
    int keyAt (int x) const noexcept;

    bool dragging = false;
    float scale = 1.0f;
    int changeCode = 0;
    int highestKey = 127;
    int key = 0;        // the split point shown
    int lastKey = 0;    // the key last shown

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    void report (int code);

    juce::Image keyboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClassB)
};
