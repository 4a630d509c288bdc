#include "P_Pad.h"

#include "MidiCntrState.h"
#include "SectionArt.h"
#include "SectionTable.h"
#include "WidgetArt.h"

namespace
{
namespace TS = SectionTable::TouchSlider;

const juce::Colour crossHairColour { 0xffc8c8c8 };
}

P_Pad::P_Pad (MidiCntrState* m)
    : model (m), face (WidgetArt::get (SectionArt::pad.name))
{
    jassert (model != nullptr);
    shownVertical = model->slider1;
    shownHorizontal = model->slider2;
    setSize (TS::padSize, TS::padSize);
}

P_Pad::~P_Pad() = default;

void P_Pad::setXY (int v, int h)
{
    // Compared with the values the strips show once the main window has seen
    // the last change: what went out last, from the pad, a strip or the host.
    // So an axis a strip moved meanwhile goes out again from the pad's same place.
    const int sentVertical = model->latestSlider1, sentHorizontal = model->latestSlider2;

    verticalValue = v;
    horizontalValue = h;

    if (v == sentVertical && h == sentHorizontal)
        return;

    if (v != sentVertical)
        model->notifyCableListeners (MidiCntrState::slider1Index, v, false);

    if (h != sentHorizontal)
        model->notifyCableListeners (MidiCntrState::slider2Index, h, false);

    // What the sliders show is left for the main window to bring in line
    // with what went out; the cross-hair follows it there (followSliders).
}

void P_Pad::followSliders()
{
    if (model->slider1 == shownVertical && model->slider2 == shownHorizontal)
        return;

    shownVertical = model->slider1;
    shownHorizontal = model->slider2;
    repaint();
}

int P_Pad::valueAt (int pixels) noexcept
{
    // In single precision, clamped, then cut toward zero.
    return (int) juce::jlimit (0.0f, 127.0f, (float) pixels * TS::padValuesPerPixel);
}

void P_Pad::mouseDown (const juce::MouseEvent&)
{
}

void P_Pad::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    setXY (valueAt (TS::padSpan - (int) ((float) p.y / scale)), valueAt ((int) ((float) p.x / scale)));
}

void P_Pad::mouseUp (const juce::MouseEvent&)
{
    if (model->sliderLatch1 == 0)
        setXY (0, model->latestSlider2);

    if (model->sliderLatch2 == 0)
        setXY (model->latestSlider1, 0);
}

void P_Pad::paint (juce::Graphics& g)
{
    const int size = (int) ((float) TS::padSize * scale);
    g.setColour (juce::Colours::black);
    g.drawImage (face, 0, 0, size, size, 0, 0, face.getWidth(), face.getHeight());

    g.setColour (crossHairColour);
    const float from = scale, to = (float) (TS::padSpan + 1) * scale;

    if (const int slider1 = shownVertical; slider1 > 0)
    {
        const int row = juce::jmax (1, (int) ((float) TS::padSpan - (float) slider1 * TS::padPixelsPerValue + 1.0f));
        const float y = (float) row * scale;
        g.fillRect (juce::Rectangle<float> (from, y, to - from, 1.0f));
    }

    if (const int slider2 = shownHorizontal; slider2 > 0)
    {
        const int column = (int) ((float) slider2 * TS::padPixelsPerValue + 1.0f);
        const float x = (float) column * scale;
        g.fillRect (juce::Rectangle<float> (x, from, 1.0f, to - from));
    }
}
