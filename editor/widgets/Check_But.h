#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A check box with a caption. Every press toggles `ticked` and broadcasts a
// change message; the owner reads `ticked` in its change callback. Unless
// the box draws its caption itself, the owner's paint calls paintCaption.
class Check_But : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    Check_But();
    ~Check_But() override;

    // Caption and font, white text, caption drawn by the owner; placed at (20, 195, 300, 15).
    void setup (const juce::String& caption, float fontHeight);

    // Sets the state without a change message.
    void setTicked (bool shouldBeTicked);

    // Draws the caption beside the box into the parent's graphics, when the
    // box does not draw it itself.
    void paintCaption (juce::Graphics& parentGraphics);

    const juce::String& getCaption() const noexcept { return caption; }
    bool isPressed() const noexcept { return pressed; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    bool ticked = false;
    juce::Colour textColour { 0xff000000 };
    float fontHeight = 14.0f;
    bool captionDrawnByBox = false;

private:
    void drawCaption (juce::Graphics& g, int x, int y) const;

    juce::String caption;
    bool pressed = false;
    int captionWidth = 300, captionHeight = 15;
    juce::Image tickedImage, untickedImage, pressedImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Check_But)
};
