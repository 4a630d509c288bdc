#include "SwitchLED.h"

#include "ArialFont.h"
#include "KitArtNames.h"
#include "WidgetArt.h"

namespace
{
constexpr int toggleLimit = 19;   // presses right of this column do nothing
}

SwitchLED::SwitchLED (const juce::String& captionText, float height)
    : fontHeight (height), caption (captionText)
{
    // The unlit frame is 14 columns from x 0, the lit one is read from x 15
    // to the image's end; the image is laid out so both show the same LED.
    const auto ledImage = WidgetArt::get (KitArt::switchLed);
    unlitFrame = ledImage.getClippedImage ({ 0, 0, 14, 9 });
    litFrame = ledImage.getClippedImage ({ 15, 0, 14, 9 });

    setBounds (54, 21, 100, 15);
}

SwitchLED::~SwitchLED() = default;

void SwitchLED::mouseDown (const juce::MouseEvent& event)
{
    if (event.x > toggleLimit)
        return;

    on = ! on;
    sendChangeMessage();
    repaint();
}

void SwitchLED::paint (juce::Graphics& g)
{
    g.drawImageAt (on ? litFrame : unlitFrame, 0, 5);

    g.setColour (textColour);
    g.setFont (arialFont (fontHeight));
    g.drawText (caption, 20, 0, 140, 18, juce::Justification::centredLeft, true);
}
