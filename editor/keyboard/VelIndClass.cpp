/*
 * Draws and edits the keyboard velocity: a rounded bar filled from the bottom in proportion to the
 * value, the number in a value box, and a caption. A press in the left column arms dragging, and
 * each drag maps the pointer height to a value through setValue. setValue copies any change to the
 * model and repaints only the bar and the box.
 */
#include "VelIndClass.h"
#include "ArialFont.h"
#include "MidiCntrState.h"
#include "WidgetArt.h"

namespace
{
const juce::Colour barBack { 0x66374c53 };
const juce::Colour barEmpty { 0xff101010 };
const juce::Colour barOutline { 0xff4d5051 };
const juce::Colour valueText { 0xff76bdd2 };

constexpr float barTop = 16.0f, barWidth = 15.0f, barHeight = 103.0f, barCorner = 3.0f, barLine = 1.6f;
constexpr float columnWidth = 40.0f;   // a press left of it drags the bar
}

VelIndClass::VelIndClass (MidiCntrState* m) : model (m)
{
    valueBox = WidgetArt::get ("kbd_value_box");
    setSize (70, 118);
}

VelIndClass::~VelIndClass() = default;

void VelIndClass::setValue (int v)
{
    v = juce::jlimit (0, 127, v);

    // value starts at -1, and the clamp never yields -1, so "KBD" shows only until the first
    // change.
    if (v == value)
        return;

    value = v;

    if (model != nullptr)
        model->keyboardVelocity = v;

    // The bar with its outline and the value box.
    const float s = scale;
    repaint (juce::Rectangle<float> (0.0f, barTop * s - 1.0f, 60.0f * s, (barHeight + 2.0f) * s + 2.0f)
                 .getSmallestIntegerContainer());
}

void VelIndClass::mouseDown (const juce::MouseEvent& e)
{
    dragging = e.position.x < columnWidth * scale;
}

// The height is measured from the component's top, not the bar's. At scale 2, y = 100 gives 127 -
// 50 = 77, and points more than 127 unscaled pixels down clamp to 0.
void VelIndClass::mouseDrag (const juce::MouseEvent& e)
{
    // 127 at the top, one step per unscaled pixel, as at full size.
    if (dragging)
        setValue (127 - juce::roundToInt (e.position.y / scale));
}

void VelIndClass::paint (juce::Graphics& g)
{
    const float s = scale;
    const float b = barHeight * s;
    // This is the height of the unfilled top part: 0 at 127, and the whole bar at 0 or at -1. At
    // scale 1, a value of 64 leaves 63 x 103 / 127, about 51 px.
    const float e = (float) (127 - juce::jmax (0, value)) * b / 127.0f;

    g.setColour (juce::Colours::black);
    g.drawImage (valueBox, (int) (26.0f * s), (int) (16.0f * s), (int) (27.0f * s), (int) (13.0f * s),
                 0, 0, boxWidth, boxHeight);

    g.setColour (barBack);
    g.fillRoundedRectangle (0.0f, barTop * s, barWidth * s, b, barCorner * s);
    g.setColour (barEmpty);
    g.fillRoundedRectangle (0.0f, barTop * s, barWidth * s, e, barCorner * s);
    g.setColour (barOutline);
    g.drawRoundedRectangle (0.0f, barTop * s, barWidth * s, b, barCorner * s, barLine * s);

    g.setColour (valueText);
    g.setFont (arialFont (11.0f * s));
    g.drawText (value < 0 ? juce::String ("KBD") : juce::String (value),
                juce::Rectangle<float> (26.0f * s, 16.0f * s, 25.0f * s, 13.0f * s),
                juce::Justification::centred, true);

    g.setColour (juce::Colours::white);
    g.setFont (arialFont (10.0f * s));
    g.drawText ("Note Velocity", juce::Rectangle<float> (0.0f, 0.0f, 80.0f * s, 13.0f * s),
                juce::Justification::centredLeft, true);
}
