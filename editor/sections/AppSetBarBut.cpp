#include "AppSetBarBut.h"

#include "SectionTable.h"

namespace Bar = SectionTable::Bar;

AppSetBarBut::AppSetBarBut (MidiCntrState* m)
    : model (m)
{
    setSize (Bar::menuButtonSize, Bar::menuButtonSize);
}

AppSetBarBut::~AppSetBarBut() = default;

void AppSetBarBut::mouseUp (const juce::MouseEvent& e)
{
    // Any button; a press that is let go away from the button is cancelled.
    if (! getLocalBounds().contains (e.getPosition()))
        return;

    changeCode = Bar::menuButtonChangeCode;
    sendChangeMessage();
}

void AppSetBarBut::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (Bar::menuButtonColour));

    for (const auto& bar : Bar::menuButtonBars)
        g.fillRect (bar.unscaled());
}
