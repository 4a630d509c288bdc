/*
 * Paints each control style from its state: the shown value, the knob frame set by setValue, the
 * value text and the name. Every coordinate is an unscaled layout number passed through scaled(),
 * so the picture grows with the zoom, while image source rectangles stay in image pixels. Names go
 * through paintLabel, which shrinks them to fit, and LEDs come from one two-frame strip, with a
 * translucent highlight behind a lit one. Images are drawn after setting opaque black because
 * drawImage composites with the current colour's opacity.
 */
#include "QmsCont.h"

#include "ArialFont.h"
#include "ListBoxText.h"
#include "VarnixAudioProcessor.h"

namespace
{
const juce::Colour valueTextColour { 0xffb6fffd };
const juce::Colour ledHighlight { 0x33814141 };
constexpr int ledWidth = 20, ledHeight = 12;
}

void QmsCont::paint (juce::Graphics& g)
{
    switch (style)
    {
        case QmsContStyle::listBox:        paintListBox (g); break;
        case QmsContStyle::onOffSwitch:    paintOnOffSwitch (g); break;
        case QmsContStyle::knob:           paintKnob (g); break;
        case QmsContStyle::abModeSelector: paintAbModeSelector (g); break;
        case QmsContStyle::centredSwitch:  paintCentredSwitch (g); break;
    }
}

void QmsCont::paintListBox (juce::Graphics& g)
{
    const int barHeight = scaled (18.0f);

    g.setColour (juce::Colours::black);
    // The body is drawn 200 units wide, and the component clips it to the control's width.
    g.drawImage (listBody, 0, 0, scaled (200.0f), barHeight, 0, 0, listBody.getWidth(), listBody.getHeight());
    g.drawImage (listCap, scaled ((float) (controlWidth - 14)), 0, scaled (14.0f), barHeight,
                 0, 0, listCap.getWidth(), listCap.getHeight());
    // Only the top-left 100 by 17 pixels of the accent image are stretched across the bar.
    g.drawImage (listAccent, 0, 0, scaled ((float) controlWidth), barHeight, 0, 0, 100, 17);

    const auto font = arialFont (12.0f * scale);
    // The text area is 20 units tall rather than the bar's 18, with a 14-unit drop mark and 2-unit
    // margins.
    const auto textArea = listBoxTextArea ({ 0, 0, scaled ((float) controlWidth), scaled (20.0f) },
                                           font, valueText, scaled (14.0f), scaled (2.0f));

    g.setFont (font);
    g.setColour (valueTextColour);
    g.drawText (valueText, textArea, juce::Justification::centred, true);
    g.setColour (juce::Colours::white);
    paintLabel (g, { 0, scaled (8.0f), scaled ((float) controlWidth), scaled ((float) controlHeight) },
                juce::Justification::centred);
}

void QmsCont::paintOnOffSwitch (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    // The x and y given to paintLed are already scaled; the LED's own size is scaled inside it.
    paintLed (g, scaled (4.0f), scaled (4.0f), shownValue == 1);

    if (shownValue == 1)
        paintHighlight (g, 0, scaled (28.0f), scaled (20.0f));

    g.setColour (juce::Colours::white);

    if (labelUnderLed)
        paintLabel (g, { 0, scaled ((float) ledRowHeight), scaled ((float) controlWidth), scaled ((float) labelRowHeight) },
                    juce::Justification::centred);
    else
        paintLabel (g, { scaled ((float) ledColumnWidth), 0, scaled ((float) (controlWidth - ledColumnWidth)),
                         scaled ((float) controlHeight) },
                    juce::Justification::topLeft);
}

void QmsCont::paintKnob (juce::Graphics& g)
{
    // The artwork draws frame knobFrame (0..60) on the plate chosen by knobKind.
    processor->model.artwork.drawKnob (g, controlWidth, knobFrame, knobKind, scale);

    g.setColour (juce::Colours::white);
    g.setFont (arialFont (11.0f * scale));
    g.drawText (valueText, scaled (-2.0f), scaled (16.0f), scaled ((float) controlWidth), scaled ((float) controlHeight),
                juce::Justification::centred);
    paintLabel (g, { 0, scaled (26.0f), scaled ((float) controlWidth), scaled ((float) controlHeight) },
                juce::Justification::centred);
}

void QmsCont::paintAbModeSelector (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    paintLed (g, 0, 0, shownValue == 1);
    // The LEDs sit at 0 and 40, and the highlights at 0..28 and 36..64 line up with the press
    // zones below 28 and above 35.
    paintLed (g, scaled (40.0f), 0, shownValue == 2);

    if (shownValue == 1)
        paintHighlight (g, 0, scaled (28.0f), scaled (20.0f));
    else if (shownValue == 2)
        paintHighlight (g, scaled (36.0f), scaled (28.0f), scaled (20.0f));
}

void QmsCont::paintCentredSwitch (juce::Graphics& g)
{
    const int ledLeft = (controlWidth - 20) / 2;

    g.setColour (juce::Colours::black);
    paintLed (g, scaled ((float) ledLeft), 0, shownValue == 1);

    // The highlight starts 4 units left of the centred LED and is 28 wide, leaving 4 units on each
    // side of the 20-unit LED.
    if (shownValue == 1)
        paintHighlight (g, scaled ((float) (ledLeft - 4)), scaled (28.0f), scaled (16.0f));

    g.setColour (juce::Colours::white);
    paintLabel (g, { 0, scaled (10.0f), scaled ((float) controlWidth), scaled ((float) controlHeight) },
                juce::Justification::centred);
}

bool QmsCont::labelFitsBesideLed() const
{
    // Tested at the smallest height and unscaled, so the choice made in setup holds at any zoom,
    // and a name that fits only when shrunk to 9 still goes beside the LED.
    return arialFont (smallestLabelHeight).getStringWidthFloat (label) <= (float) (controlWidth - ledColumnWidth);
}

// A name wider than its place is written smaller, in proportion, down to the
// smallest height; one still too wide there ends with an ellipsis.
void QmsCont::paintLabel (juce::Graphics& g, juce::Rectangle<int> area, juce::Justification justification)
{
    auto font = arialFont (labelHeight * scale);
    const float width = font.getStringWidthFloat (label);

    if (width > (float) area.getWidth())
        font = arialFont (juce::jmax (smallestLabelHeight * scale, font.getHeight() * (float) area.getWidth() / width));

    g.setFont (font);
    g.drawText (label, area, justification, true);
}

// One LED of the strip: the unlit one is its left half, the lit one its right.
void QmsCont::paintLed (juce::Graphics& g, int x, int y, bool lit)
{
    g.drawImage (switchLed, x, y, scaled ((float) ledWidth), scaled ((float) ledHeight),
                 lit ? ledWidth : 0, 0, ledWidth, ledHeight);
}

void QmsCont::paintHighlight (juce::Graphics& g, int x, int width, int height)
{
    g.setColour (ledHighlight);
    g.fillRect (x, 0, width, height);
    // Restores opaque black so that a following image draw is not faded by the highlight's alpha.
    g.setColour (juce::Colours::black);
}
