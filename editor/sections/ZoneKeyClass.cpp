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
    g.setColour (juce::Colours::black);
    g.drawImage (keyboard, 0, 0, (int) ((float) picture.width * scale), (int) ((float) picture.height * scale),
                 0, 0, keyboard.getWidth(), keyboard.getHeight());

    const int x = (int) ((float) SectionTable::smallKeyboard.positionOf (key) * scale);
    g.setColour (shade);
    g.fillRect (x, 0, getWidth() - x, (int) ((float) picture.height * scale));
}
