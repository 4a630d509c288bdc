#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor page's horizontal scroll bar: positions 0..11, a 60-px thumb
// between two 14-px end zones. Every change of position broadcasts a change
// message; the owner reads `position` in its change callback. The wheel
// does not move it. Size 40 x 14 until the owner gives it its width.
class HorScrollClass : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    HorScrollClass();
    ~HorScrollClass() override;

    // Broadcasts and repaints; for an owner that set `position` itself.
    void positionChanged();

    // Both clamp to 0..maximum and call positionChanged only on a change.
    void moveBy (int delta);
    void setPosition (int newPosition);

    int getMaximum() const noexcept { return maximum; }
    int getThumbWidth() const noexcept { return thumbWidth; }

    // Whole pixels the thumb's hit zone moves per position; at least 1, so a
    // bar too narrow for its thumb still takes clicks and drags.
    int getStep() const noexcept;
    int getThumbX() const noexcept { return getStep() * position + endZone; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override {}

    int position = 0;

private:
    static constexpr int endZone = 14;

    int pageStep = 2;
    int maximum = 11;
    int thumbWidth = 60;
    juce::Image barColumn;   // columns 5..6 of the bar image, stretched over bar and thumb

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorScrollClass)
};
