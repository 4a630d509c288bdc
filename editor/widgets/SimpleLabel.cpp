/*
 * Fills its bounds with one colour and draws one line of Arial text over it. `setText` repaints on
 * every call, even when the text is the same.
 */
#include "SimpleLabel.h"

#include "ArialFont.h"

SimpleLabel::SimpleLabel (float height, juce::Colour background, int fontStyleFlags, int justificationFlags)
    : backgroundColour (background), fontHeight (height), fontStyle (fontStyleFlags),
      justification (justificationFlags)
{
    // Until the owner sets bounds, the label is 100 x 20 px.
    setSize (100, 20);
}

SimpleLabel::~SimpleLabel() = default;

void SimpleLabel::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void SimpleLabel::setCount (int n)
{
    // For example, 0 or -3 give empty text and 7 gives "7".
    setText (n < 1 ? juce::String() : juce::String (n));
}

void SimpleLabel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    if (text.isEmpty())
        return;

    g.setColour (textColour);
    g.setFont (arialFont (fontHeight, fontStyle));
    // The text box is always the top 20 px, whatever the label's height.
    g.drawText (text, 0, 0, getWidth(), 20, juce::Justification (justification), true);
}
