/*
 * Paints a label whose `look` decides what lies under the text: nothing, a filled background, or a
 * background with a 1-px frame. It broadcasts a change message on a press inside the label.
 * `setup` resets the text colour, justification and style, so an owner that wants others sets
 * those fields after calling it.
 */
#include "QmsLabel.h"

#include "ArialFont.h"

QmsLabel::QmsLabel() = default;
QmsLabel::~QmsLabel() = default;

void QmsLabel::setup (const juce::String& newText, const juce::String& newFontName, float newFontHeight)
{
    text = newText;
    fontName = newFontName;
    fontHeight = newFontHeight;
    textColour = juce::Colour (0xffffffff);
    justification = juce::Justification::centred;
    fontStyle = juce::Font::plain;
    repaint();
}

void QmsLabel::setText (const juce::String& newText)
{
    if (newText == text)
        return;

    text = newText;
    repaint();
}

void QmsLabel::mouseDown (const juce::MouseEvent& event)
{
    // Column 0 and row 0 are left out: on a 100 x 20 label, only presses with x from 1 to 99 and y
    // from 1 to 19 broadcast.
    if (event.x >= 1 && event.x < getWidth() && event.y > 0 && event.y < getHeight())
        sendChangeMessage();
}

juce::Font QmsLabel::makeFont() const
{
    // Every text of the plug-in is Arial (or its metric twin); another name is honoured as given.
    if (fontName.isEmpty() || fontName == "Arial")
        return arialFont (fontHeight, fontStyle);

    return juce::Font (fontName, fontHeight, fontStyle);
}

void QmsLabel::paint (juce::Graphics& g)
{
    // Look 1 fills the bounds; look 2 also passes the next test and strokes a frame over the fill.
    if (look > 0)
    {
        g.setColour (backgroundColour);
        g.fillRect (getLocalBounds());
    }

    if (look > 1)
    {
        g.setColour (frameColour);
        g.drawRect (getLocalBounds(), 1);
    }

    g.setColour (textColour);
    g.setFont (makeFont());
    // With no ellipsis, text wider than the label is cut at its edge.
    g.drawText (text, getLocalBounds(), juce::Justification (justification), false);
}
