/*
 * Builds a push button whose look and click source depend on its style: styles 130, 135 and 140
 * host a framework TextButton child whose clicks are forwarded, while the others draw themselves
 * and track the press with their own mouse handlers. setup must run once first, since it creates
 * the child and sets the colours and font that painting reads. A click from the child, a release
 * on the button itself or click all end in notifyListeners.
 */
#include "QmsBut.h"

#include "ArialFont.h"
#include "KitArtNames.h"
#include "WidgetArt.h"

namespace
{
constexpr int ledPressLimit = 25;   // a style-1 press right of this column shows no pressed look
}

QmsBut::QmsBut (const juce::String& captionText, int buttonId, int buttonStyle)
    : id (buttonId), caption (captionText), style (buttonStyle)
{
}

QmsBut::~QmsBut() = default;

// The child's bounds are relative to this button: for height 20 a light child spans y -3 to 23, 3
// px past each edge, while a dark child spans y -5 to 18, leaving rows 18 and 19 to this
// component's own handlers.
void QmsBut::setup (int x, int y, int width, int height, bool place)
{
    if (style == qmsButLight || style == qmsButLightB)
    {
        createChildButton ({ 0, -3, width, height + 6 }, juce::Colour (0xffacaaae), {});
        captionColour = juce::Colour (0xff000000);
        pressedCaptionColour = juce::Colour (0xffffffff);
        fontHeight = 12.0f;
    }
    else if (style == qmsButDark)
    {
        createChildButton ({ 0, -5, width, height + 3 }, juce::Colour (0xff5a6163), juce::Colour (0xff000000));
        captionColour = pressedCaptionColour = juce::Colour (0xffffffff);
        fontHeight = 13.0f;
    }
    else
    {
        // Style 1 and the flat look (which the styles the system never uses share).
        if (style == qmsButLed)
            ledImage = WidgetArt::get (KitArt::buttonLed).getClippedImage ({ 0, 0, 15, 11 });   // the unlit LED

        edgeColour1 = edgeColour2 = juce::Colour (0xff000000);
        fillColour = juce::Colour (0xff202d31);
        pressedFillColour = juce::Colour (0xff040405);
        captionColour = juce::Colour (0xffffffff);
        pressedCaptionColour = juce::Colour (style == qmsButLed ? 0xfff0f0f0 : 0xffffffff);
        fontHeight = 13.0f;
    }

    if (place)
        setBounds (x, y, width, height);
}

void QmsBut::createChildButton (juce::Rectangle<int> bounds, juce::Colour colour, juce::Colour onColour)
{
    // The child has no caption of its own; paintOverChildren draws it on top.
    childButton = std::make_unique<juce::TextButton> (juce::String());
    childButton->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    childButton->setColour (juce::TextButton::buttonColourId, colour);

    // Light styles pass a default Colour, which is transparent, so the look-and-feel's on colour
    // stays.
    if (! onColour.isTransparent())
        childButton->setColour (juce::TextButton::buttonOnColourId, onColour);

    // A click on a button leaves the keyboard focus where it was (the note
    // label of the keyboard panel keeps playing).
    childButton->setWantsKeyboardFocus (false);
    childButton->setMouseClickGrabsKeyboardFocus (false);
    childButton->setBounds (bounds);
    childButton->addListener (this);
    addAndMakeVisible (*childButton);
}

void QmsBut::addListener (qmsbutChangeListener* listener)
{
    listeners.add (listener);
}

void QmsBut::notifyListeners()
{
    listeners.callLastFirst ([this] (qmsbutChangeListener& l) { l.qmsbutClicked (this); });
}

void QmsBut::buttonClicked (juce::Button* button)
{
    if (button == childButton.get())
        notifyListeners();
}

void QmsBut::mouseDown (const juce::MouseEvent& event)
{
    // Light styles get their clicks from the child only.
    if (style == qmsButLight || style == qmsButLightB)
        return;

    // A style-1 press right of the LED column is not shown as pressed, yet its release still
    // notifies.
    if (style == qmsButLed && event.x > ledPressLimit)
        return;

    pressed = true;
    repaint();
}

void QmsBut::mouseUp (const juce::MouseEvent&)
{
    if (style == qmsButLight || style == qmsButLightB)
        return;

    // Every release notifies, wherever it happens: these styles act on any
    // press that started on them.
    pressed = false;
    repaint();
    notifyListeners();
}

void QmsBut::paint (juce::Graphics& g)
{
    // Styles above 100 draw nothing here: the child paints the face and paintOverChildren the
    // caption, so a press on the dark style's bottom strip shows no pressed look.
    if (style > 100)
        return;

    if (style == qmsButLed)
        paintLed (g);
    else
        paintFlat (g);
}

void QmsBut::paintLed (juce::Graphics& g)
{
    // The caption starts at x 25, right of the LED, and is not shortened with an ellipsis.
    g.drawImageAt (ledImage, 2, 5);

    g.setColour (captionColour);
    g.setFont (arialFont (fontHeight));
    g.drawText (caption, 25, 1, getWidth(), getHeight(), juce::Justification::centredLeft, false);
}

void QmsBut::paintFlat (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    // The edges are 1-px lines on the outermost rows and columns, corners left
    // out; a pressed button swaps the light and dark edges.
    const auto drawEdges = [&] (juce::Colour topLeft, juce::Colour bottomRight) {
        g.setColour (topLeft);
        g.fillRect (1, 0, w - 2, 1);
        g.fillRect (0, 1, 1, h - 2);
        g.setColour (bottomRight);
        g.fillRect (1, h - 1, w - 2, 1);
        g.fillRect (w - 1, 1, 1, h - 2);
    };

    g.setFont (arialFont (fontHeight));

    // Pressed, the fill covers the full bounds with 4-px corners and the caption moves one pixel
    // right and down; on a 60 x 20 button the edges are 58-px lines from x 1.
    if (! pressed)
    {
        g.setColour (fillColour);
        g.fillRoundedRectangle (1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f, 1.0f);
        g.setColour (captionColour);
        g.drawText (caption, 0, 0, w, h, juce::Justification::centred, true);
        drawEdges (edgeColour1, edgeColour2);
    }
    else
    {
        g.setColour (pressedFillColour);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);
        drawEdges (edgeColour2, edgeColour1);
        g.setColour (pressedCaptionColour);
        g.drawText (caption, 1, 1, w, h, juce::Justification::centred, true);
    }
}

void QmsBut::paintOverChildren (juce::Graphics& g)
{
    // Only the child-button styles get a caption here, centred on the whole component rather than
    // on the child's bounds.
    if (style < 130)
        return;

    g.setColour (captionColour);
    g.setFont (arialFont (fontHeight));
    g.drawText (caption, getLocalBounds(), juce::Justification::centred, false);
}
