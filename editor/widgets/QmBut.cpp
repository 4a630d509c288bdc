/*
 * Draws a captioned button in one of three looks chosen by `style` and reports a completed click
 * as a change message. applyStyle must run after `style` is set, because it cuts the image pieces
 * that style 0 paints with and empties them for style 2. The mouse handlers only track hover and
 * press and repaint, and paint picks the look from the same `style` value.
 */
#include "QmBut.h"

#include "ArialFont.h"
#include "KitArtNames.h"
#include "WidgetArt.h"

namespace
{
constexpr int faceRows = 9;   // the image's upper half is the face
}

QmBut::QmBut (const juce::String& captionText, int buttonId) : id (buttonId), caption (captionText)
{
}

QmBut::~QmBut() = default;

void QmBut::applyStyle()
{
    buttonHeight = 18;

    // Style 2 is drawn with rectangles only, so the image pieces are released.
    if (style == 2)
    {
        fontHeight = 11.0f;
        face = leftCap = middle = rightCap = {};
    }
    else
    {
        face = WidgetArt::get (KitArt::qmButFace).getClippedImage ({ 0, 0, KitArt::qmButFaceSize.width, faceRows });
        leftCap = face.getClippedImage ({ 0, 0, 2, faceRows });
        middle = face.getClippedImage ({ 2, 0, 10, faceRows });
        rightCap = face.getClippedImage ({ 98, 0, 2, faceRows });

        // Style 1 keeps the colours and font height the owner set.
        if (style == 0)
        {
            textColour = juce::Colour (0xff000000);
            pressedTextColour = juce::Colour (0xffffffff);
            fontHeight = 12.0f;
        }
    }

    setBounds (0, 0, 100, buttonHeight);
}

void QmBut::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void QmBut::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void QmBut::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void QmBut::mouseUp (const juce::MouseEvent& event)
{
    if (! pressed)
        return;

    pressed = false;
    repaint();

    // The bounds test is inclusive, so a release exactly on the right or bottom edge still clicks:
    // on a 100 x 18 button, x 100 and y 18 count.
    if (event.x >= 0 && event.x <= getWidth() && event.y >= 0 && event.y <= getHeight())
        sendChangeMessage();
}

void QmBut::paint (juce::Graphics& g)
{
    if (style == 0)
        paintImageFace (g);
    else if (style == 2)
        paintFramed (g);
    else
        paintFlat (g);
}

void QmBut::paintImageFace (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // Heights other than 18 move the face by half the difference (h 24 gives 3), while each
    // piece's 9 source rows stretch to the full height.
    const int f = (h - 18) / 2;
    const auto place = [&] (const juce::Image& image, int x, int width, int sourceWidth) {
        g.drawImage (image, x, f, width, h, 0, 0, sourceWidth, faceRows);
    };

    g.fillAll (juce::Colours::black);

    // Wide buttons stretch the 10-column middle across the whole width and cover its left end with
    // the cap; narrower ones show the face unscaled from its left edge.
    if (w >= 100)
    {
        place (middle, 0, w, middle.getWidth());
        place (leftCap, 0, 2, 2);
    }
    else
    {
        place (face, 0, w, w);   // the face's first w columns
    }

    place (rightCap, w - 2, 2, 2);

    // Hover and press add translucent black layers that stack while the mouse is held over the
    // button.
    if (hover)
        g.fillAll (juce::Colour (0x11000000));

    if (pressed)
        g.fillAll (juce::Colour (0x22000000));

    g.setColour (pressed ? pressedTextColour : textColour);
    g.setFont (arialFont (fontHeight));
    g.drawText (caption, 0, 0, w, h, juce::Justification::centred, true);
}

void QmBut::paintFramed (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1c1f1d));
    g.setColour (juce::Colour (0xffaaaaaa));
    g.drawRect (getLocalBounds(), 1);
    g.setColour (juce::Colour (0xffffffff));
    g.setFont (arialFont (fontHeight));
    g.drawText (caption, 1, 1, getWidth(), getHeight(), juce::Justification::centred, true);
}

// Style 1, which the system does not use: the flat look of QmsBut's style 5
// in its colours, so the button stays visible.
void QmBut::paintFlat (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (juce::Colour (pressed ? 0xff040405 : 0xff202d31));
    g.fillRoundedRectangle (pressed ? juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h)
                                    : juce::Rectangle<float> (1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f),
                            pressed ? 4.0f : 1.0f);
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
    g.setColour (juce::Colours::white);
    g.setFont (arialFont (fontHeight));
    g.drawText (caption, pressed ? 1 : 0, pressed ? 1 : 0, w, h, juce::Justification::centred, true);
}
