#include "ZoneKeyClass.h"

#include "SectionArt.h"
#include "SectionTable.h"
#include "WidgetArt.h"

namespace
{
const juce::Colour shade { 0x66000000 };
constexpr auto& picture = SectionArt::smallKeyboard;
}

ZoneKeyClass::ZoneKeyClass()
    : keyboard (WidgetArt::get (picture.name))
{
    setSize (picture.width, picture.height);
}

ZoneKeyClass::~ZoneKeyClass() = default;

void ZoneKeyClass::mouseDown (const juce::MouseEvent&)
{
}

void ZoneKeyClass::mouseDrag (const juce::MouseEvent&)
{
}

void ZoneKeyClass::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();

    if (p.x >= 0 && p.x <= getWidth() && p.y >= 0 && p.y <= getHeight())
        sendChangeMessage();
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    const int width = (int) ((float) picture.width * scale), height = (int) ((float) picture.height * scale);
    g.setColour (juce::Colours::black);
    g.drawImage (keyboard, 0, 0, width, height, 0, 0, keyboard.getWidth(), keyboard.getHeight());

    // Up to the keyboard's right end: at its small scale the strip's area
    // reaches over the split point's note box beside it, which stays clear.
    const int x = (int) ((float) SectionTable::smallKeyboard.positionOf (key) * scale);
    g.setColour (shade);
    g.fillRect (x, 0, width - x, height);
}
