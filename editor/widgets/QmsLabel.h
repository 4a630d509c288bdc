#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text label with an optional background (look 1) and frame (look 2). A
// click inside broadcasts a change message. The owner sets look and colours
// directly; the app bar's framed look is look 2, background 0xFF000000,
// frame 0xFF9F9F9F, the label opaque.
class QmsLabel : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    QmsLabel();
    ~QmsLabel() override;

    // Text colour white, centred, plain.
    void setup (const juce::String& text, const juce::String& fontName, float fontHeight);

    // Repaints only when the text differs from the one shown.
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    int look = 0;   // 0 text only, 1 background, 2 background and frame
    float fontHeight = 14.0f;
    juce::Colour textColour { 0xffffffff };
    juce::String fontName;
    int justification = juce::Justification::centred;
    int fontStyle = juce::Font::plain;
    juce::Colour backgroundColour, frameColour;

private:
    juce::Font makeFont() const;

    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QmsLabel)
};
