/*
 * Draws the about box over a dimmed window and closes on a click or a dialog key by sending a
 * change message. The box's place is held in boxX and boxY, which centreBox updates for the window
 * size.
 */
#include "AboutPanel.h"

#include "ArialFont.h"
#include "MainArtNames.h"
#include "WidgetArt.h"

namespace
{
const juce::Colour dimColour { 0xaa000000 };
const juce::Colour textColour { 0xffdcdcdc };
constexpr float textHeight = 15.0f;
const juce::Rectangle<int> versionArea { 36, 100, 200, 30 };     // within the box
const juce::Point<int> plateOffset { 34, 280 };                 // below the box's text
}

// The box starts centred across; boxY keeps firstBoxY until centreBox is called.
AboutPanel::AboutPanel (int windowWidth)
    : boxX ((windowWidth - boxWidth) / 2),
      boxImage (WidgetArt::get (MainArt::aboutBox)),
      plateImage (WidgetArt::get (MainArt::aboutPlate))
{
}

AboutPanel::~AboutPanel() = default;

juce::String AboutPanel::versionText()
{
    return juce::String ("Version ") + P12_VERSION_STRING;
}

void AboutPanel::centreBox (int windowWidth, int windowHeight)
{
    // For example, an 800 by 600 window gives boxX (800 - 460) / 2 = 170 and boxY (600 - 260) / 3
    // = 113. A window smaller than the box gives negative values.
    boxX = (windowWidth - boxWidth) / 2;
    boxY = (windowHeight - boxHeight) / 3;
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    close();
}

// The true result tells DialogKeys that the key was handled.
bool AboutPanel::close()
{
    sendChangeMessage();
    return true;
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (dimColour);

    const auto box = getBox();
    g.drawImage (boxImage, box.toFloat());

    g.setColour (textColour);
    g.setFont (arialFont (textHeight));
    // versionArea and plateOffset are relative to the box, so the text and the plate move with it.
    g.drawText (versionText(), versionArea.translated (boxX, boxY), juce::Justification::centredLeft, true);

    const auto plate = plateOffset.translated (boxX, boxY);
    g.drawImageAt (plateImage, plate.x, plate.y);
}
