/*
 * A check box drawn from three images whose caption is drawn by the box's own paint or, by
 * default, by its owner through paintCaption. A press flips ticked, shows the held-down image
 * until release and broadcasts at once, while setTicked changes the state silently.
 */
#include "Check_But.h"

#include "ArialFont.h"
#include "KitArtNames.h"
#include "WidgetArt.h"

namespace
{
constexpr int captionOffset = 30;   // the caption starts this far right of the box's left edge
}

Check_But::Check_But()
    : tickedImage (WidgetArt::get (KitArt::checkTicked)),
      untickedImage (WidgetArt::get (KitArt::checkUnticked)),
      pressedImage (WidgetArt::get (KitArt::checkPressed))
{
    setSize (30, 30);
}

Check_But::~Check_But() = default;

void Check_But::setup (const juce::String& captionText, float height)
{
    fontHeight = height;
    textColour = juce::Colour (0xffffffff);
    caption = captionText;
    captionDrawnByBox = false;
    captionWidth = 300;
    captionHeight = 15;
    // Also moves and resizes the box to fixed bounds, replacing the 30 x 30 size set by the
    // constructor.
    setBounds (20, 195, 300, 15);
}

void Check_But::setTicked (bool shouldBeTicked)
{
    ticked = shouldBeTicked;
    repaint();
}

void Check_But::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    // The toggle happens on the press, so a press released outside the box still counts.
    ticked = ! ticked;
    repaint();
    sendChangeMessage();
}

void Check_But::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    repaint();
}

void Check_But::drawCaption (juce::Graphics& g, int x, int y) const
{
    g.setColour (textColour);
    g.setFont (arialFont (fontHeight));
    g.drawText (caption, x, y, captionWidth, captionHeight, juce::Justification::centredLeft, true);
}

void Check_But::paint (juce::Graphics& g)
{
    if (captionDrawnByBox)
        drawCaption (g, captionOffset, 0);

    // The held-down image wins over both ticked states while the mouse is down.
    const auto& box = pressed ? pressedImage : (ticked ? tickedImage : untickedImage);
    g.drawImage (box, 2, 2, 20, 11, 0, 0, box.getWidth(), box.getHeight());
}

void Check_But::paintCaption (juce::Graphics& parentGraphics)
{
    // The box's own position is added because the parent's graphics use the parent's origin.
    if (! captionDrawnByBox)
        drawCaption (parentGraphics, getX() + captionOffset, getY());
}
