/*
 * Draws a full-size overlay that dims what lies under it and, in a box centred on it, shows a
 * progress bar, a text label and a CANCEL button. The bar is two unclickable buttons: a grey track
 * and a blue fill whose width setProgress sets from the clamped value. transferProgressText turns
 * a bank and program into the label's text.
 */
#include "ProgBar.h"

#include "ArialFont.h"

namespace
{
std::unique_ptr<juce::TextButton> makeBarPart (juce::uint32 colour, juce::uint32 onColour)
{
    auto part = std::make_unique<juce::TextButton> (juce::String());
    part->setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
    part->setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));
    part->setWantsKeyboardFocus (false);
    return part;
}
}

// The first argument is unused; the box is centred within the given width and height, and the
// overlay covers that whole area from 0, 0.
ProgBar::ProgBar (int, int width, int height)
{
    boxX = (width - boxWidth) / 2;
    boxY = (height - boxHeight) / 2;

    track = makeBarPart (0xff767681, 0xff9b9ba6);
    track->setBounds (boxX, boxY, trackWidth, barHeight);
    addAndMakeVisible (*track);

    fill = makeBarPart (0xff37a6c8, 0xff113f48);
    fill->setBounds (boxX, boxY, 0, barHeight);
    addAndMakeVisible (*fill);

    label = std::make_unique<juce::Label> ("-", "-");
    label->setFont (arialFont (18.0f, juce::Font::bold));
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    label->setBounds (boxX, boxY + 40, 88, 24);
    addAndMakeVisible (*label);

    cancelButton = std::make_unique<QmsBut> ("CANCEL", cancelButtonId, qmsButDark);
    cancelButton->setup (boxX + 319, boxY + 40, 60, 24, true);
    addAndMakeVisible (*cancelButton);

    setBounds (0, 0, width, height);
}

ProgBar::~ProgBar() = default;

juce::String ProgBar::transferProgressText (int bank, int program)
{
    // Banks 0 to 3 read U1 to U4 and later banks F1 onward; programs count from 1. For example,
    // bank 5 with program 9 gives "F2:10".
    const bool user = bank < 4;
    return (user ? "U" : "F") + juce::String (user ? bank + 1 : bank - 3) + ":" + juce::String (program + 1);
}

void ProgBar::setProgress (int newValue, const juce::String& newText)
{
    value = juce::jlimit (minimum, maximum, newValue);
    text = newText;
    label->setText (text, juce::sendNotificationSync);   // for whoever follows the progress
    // The fill's width is the clamped value times pixelsPerStep, so the bar grows step by step
    // from zero.
    fill->setSize (value * pixelsPerStep, barHeight);
}

void ProgBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));

    // The dark rounded shapes behind the track and the label are painted first; the child
    // components draw over them.
    g.setColour (juce::Colour (0xff050606));
    const auto trackArea = juce::Rectangle<int> (track->getX(), track->getY(), trackWidth, barHeight).toFloat();
    g.fillRoundedRectangle (trackArea, 10.0f);
    g.fillRoundedRectangle (label->getBounds().toFloat(), 5.0f);
    g.fillRoundedRectangle (trackArea, 10.0f);

    g.setColour (juce::Colours::black);
    g.fillRect (cancelButton->getBounds());
}
