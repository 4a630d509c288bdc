#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A flat state button with a caption and an id. A release inside after a
// press on it broadcasts a change message; the owner reads `id` in its
// change callback. The owner sets `style` (0..2) and calls applyStyle.
class QmBut : public juce::Component,
              public juce::ChangeBroadcaster
{
public:
    QmBut (const juce::String& caption, int id);
    ~QmBut() override;

    // Looks of the style; size 100 x 18 at (0, 0): the owner re-places it.
    void applyStyle();

    const juce::String& getCaption() const noexcept { return caption; }
    bool isPressed() const noexcept { return pressed; }
    bool isHovering() const noexcept { return hover; }

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    int id;
    juce::Colour textColour, pressedTextColour;
    int style = 0;
    float fontHeight = 12.0f;

private:
    void paintImageFace (juce::Graphics& g);
    void paintFramed (juce::Graphics& g);
    void paintFlat (juce::Graphics& g);

    juce::String caption;
    int buttonHeight = 18;
    bool pressed = false;
    bool hover = false;
    // Cut once from the face image's upper half: left cap, stretchable
    // middle, right cap, and the first columns for narrow buttons.
    juce::Image face, leftCap, middle, rightCap;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QmBut)
};
