#pragma once

#include "KeyPlayClass.h"
#include "OctaveKeyClass.h"
#include "PianoPad.h"
#include "VelIndClass.h"
#include "WheelCnt.h"

#include <memory>

class MidiCntrState;

// The keyboard panel at the bottom of the main window: the 65-key piano, the
// pitch and modulation wheels, the octave strip, the velocity indicator, the
// note label (which also plays from the computer keyboard) and the connection
// status text. It moves only vertically, dragged by its top strip or by the
// note label, and broadcasts a change when such a drag ends so its owner can
// re-place it. Message thread only.
class KeyBrd : public juce::Component,
               public juce::ChangeListener,
               public KeyPlayListener,
               public juce::ChangeBroadcaster
{
public:
    static constexpr int topStripHeight = 20;
    static constexpr int lowestTop = 54;          // below the app bar
    static constexpr int noDragRightMargin = 60;  // the rightmost pixels never drag
    static constexpr int wheelSlotWidth = 81, wheelSlotHeight = 206;   // "kbd_wheel_slot"
    static constexpr int topStripImageWidth = 100, topStripImageHeight = 20;   // "kbd_top_strip"

    explicit KeyBrd (MidiCntrState* model);
    ~KeyBrd() override;

    // A scale above 1 is ignored (the one in effect stays). Places the panel
    // at (0, y, width x scale, height x scale), its children at their
    // unscaled bounds times their scale, and keeps it above its siblings.
    void setScale (float scale, int y, int width, int height);

    void setStatusText (const juce::String& text);

    // What the user must hear of about the plug-in's files, drawn on the top
    // strip right of the note label, cut to fit; a click on it shows it whole
    // in a message and clears it. Empty: nothing shown.
    void setNoticeText (const juce::String& text);
    const juce::String& getNoticeText() const noexcept { return noticeText; }
    juce::Rectangle<int> getNoticeArea() const noexcept;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void visibilityChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    void keyPlayEvent() override {}
    void keyPlayPressed (int x, int y) override;
    void keyPlayReleased (int x, int y) override;
    void keyPlayDragged (int x, int y) override;

    MidiCntrState* model;
    float scale = 1.0f;
    std::unique_ptr<OctaveKeyClass> octaveStrip;
    std::unique_ptr<WheelCnt> modWheel;
    std::unique_ptr<WheelCnt> pitchWheel;
    juce::String statusText { "OFF-LINE" };
    std::unique_ptr<KeyPlayClass> noteLabel;
    std::unique_ptr<VelIndClass> velocityIndicator;
    std::unique_ptr<PianoPad> piano;

private:
    void placeChildren (float octaveStripScale);
    void moveTopTo (int top);

    juce::String noticeText;
    juce::Image wheelSlot;
    int dragStartY = 0;
    bool dragging = false;
    juce::Image topStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBrd)
};
