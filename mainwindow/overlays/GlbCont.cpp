/*
 * Draws and edits one global setting byte. setup copies the kind, range and bounds from the
 * GlobalParameters table and loads that kind's images, and every read or write of the value goes
 * through the model's block by index. Mouse input reaches setValue by kind: a switch toggles on
 * the press, a knob follows the drag from the value it had at the press, and a list box opens its
 * value menu on release. paint records the byte it drew, so showModelValue repaints only when that
 * byte changed.
 */
#include "GlbCont.h"

#include "ArialFont.h"
#include "ControlArt.h"
#include "GlobalParameters.h"
#include "ListBoxText.h"
#include "MidiCntrState.h"
#include "MidiPageArt.h"
#include "PopupMenuRunner.h"
#include "WidgetArt.h"

#include <cmath>

namespace
{
constexpr int knobSize = 50, knobLeftOfCentre = 15;
constexpr int fineDragStep = 2, coarseDragStep = 15, coarseDragBelowMaximum = 30;
constexpr int switchHalfWidth = 20, switchHeight = 12;
constexpr int listHeight = 18, listEndWidth = 14, listTextMargin = 3;
const juce::Colour switchGlow { 0x33814141 }, listTextColour { 0xffb6fffd };
}

GlbCont::GlbCont (MidiCntrState& m) : model (m)
{
}

GlbCont::~GlbCont() = default;

void GlbCont::setup (int newIndex)
{
    // An index outside the table leaves the control as it was, which is unconfigured when setup
    // runs first.
    const auto* setting = GlobalParameters::find (newIndex);

    if (setting == nullptr)
        return;

    index = newIndex;
    minimum = 0;
    maximum = setting->maximum;
    kind = setting->kind;
    setupBounds = { setting->x, setting->y, setting->width, setting->height };
    setBounds (setupBounds);

    switch (kind)
    {
        case GlobalParameters::knob:
            knobStrip = WidgetArt::get (MidiPageArt::knobStrip.name);
            break;
        case GlobalParameters::onOffSwitch:
            switchImage = WidgetArt::get (ControlArt::switchLed.name);
            break;
        // Any kind other than knob and switch gets the list box images.
        default:
            listBody = WidgetArt::get (ControlArt::listBody.name);
            listEnd = WidgetArt::get (ControlArt::listCap.name);
            listFace = WidgetArt::get (ControlArt::listAccent.name);
            break;
    }
}

int GlbCont::getValue() const
{
    return GlobalParameters::readByte (model, index);
}

juce::String GlbCont::getValueText() const
{
    return GlobalParameters::globalValueText (index, getValue());
}

//==============================================================================
void GlbCont::setValue (int value)
{
    // The value is clamped to minimum..maximum first, so a wheel or drag move past an end settles
    // on that end.
    value = juce::jlimit (minimum, maximum, value);

    // writeByte returns false when the byte already holds the value or the index lies outside the
    // block. Then no NRPN goes out and nothing repaints.
    if (! GlobalParameters::writeByte (model, index, value))
        return;

    model.sendNrpn (GlobalParameters::globalNrpnNumber (index), value);
    repaint();
}

void GlbCont::toggle()
{
    // Any nonzero byte, including one out of range, turns to 0.
    setValue (getValue() == 0 ? 1 : 0);
}

void GlbCont::showValueMenu()
{
    juce::PopupMenu menu;

    // Item IDs are value + 1 because a popup menu reserves 0 for a dismissed menu. Values whose
    // text is empty get no item.
    for (int v = 0; v <= maximum; ++v)
        if (const auto text = GlobalParameters::globalValueText (index, v); text.isNotEmpty())
            menu.addItem (v + 1, text);

    // A result of 0, a dismissed menu, changes nothing.
    if (const auto picked = PopupMenuRunner::show (*this, menu, juce::PopupMenu::Options().withTargetComponent (this)); picked > 0)
        setValue (picked - 1);
}

//==============================================================================
void GlbCont::mouseDown (const juce::MouseEvent& e)
{
    pressPosition = e.getPosition();

    if (kind == GlobalParameters::listBox)
    {
        // This only marks the press; mouseUp opens the menu.
        pressed = true;
    }
    else if (kind == GlobalParameters::onOffSwitch)
    {
        toggle();
    }
    else if (kind == GlobalParameters::knob)
    {
        dragging = true;
        // The drag works from this value rather than from each step, so moving back to the press
        // point restores it.
        dragStartValue = getValue();
    }
}

void GlbCont::mouseDrag (const juce::MouseEvent& e)
{
    if (kind != GlobalParameters::knob || ! dragging)
        return;

    // Right or up raises the value; coarse ranges need longer moves per step.
    const int step = maximum < coarseDragBelowMaximum ? coarseDragStep : fineDragStep;
    const auto moved = e.getPosition() - pressPosition;
    // Integer division truncates toward zero on each axis. With maximum 24 (step 15), moving 45
    // right and 15 up gives 3 + 1, so the value becomes the start value plus 4.
    setValue (moved.x / step - moved.y / step + dragStartValue);
}

void GlbCont::mouseUp (const juce::MouseEvent&)
{
    // Read before the flags are cleared, since both flags are reset whether or not a menu follows.
    const bool openMenu = kind == GlobalParameters::listBox && pressed;
    dragging = pressed = false;

    if (openMenu)
        showValueMenu();
}

void GlbCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One step per wheel event whatever its size, clamped in setValue.
    if (wheel.deltaY > 0.0f)
        setValue (getValue() + 1);
    else if (wheel.deltaY < 0.0f)
        setValue (getValue() - 1);
}

//==============================================================================
int GlbCont::knobFrameFor (int value) const noexcept
{
    // Guards the division by maximum below.
    if (maximum <= 0)
        return 0;

    // The strip has 55 frames: whatever the formula gives for a byte out of
    // range, the frame stays on the strip.
    const double frame = (290.0 - (maximum - value) * (290.0 / maximum)) / 5.35;
    const double lastFrame = MidiPageArt::knobFrames - 1;
    // With maximum 100, value 50 gives (290 - 145) / 5.35 = 27.1, which is frame 27. Value 100
    // gives 54.2, frame 54, and value 0 gives frame 0.
    return (int) std::nearbyint (juce::jlimit (0.0, lastFrame, frame));
}

void GlbCont::showModelValue()
{
    // Before the first paint valueDrawn is -1, which no byte equals, so the first call always
    // repaints.
    if (getValue() != valueDrawn)
        repaint();
}

void GlbCont::paint (juce::Graphics& g)
{
    const int value = getValue();
    // Recorded at draw time for showModelValue to compare against.
    valueDrawn = value;

    switch (kind)
    {
        case GlobalParameters::knob:         paintKnob (g, value); break;
        case GlobalParameters::onOffSwitch:  paintSwitch (g, value); break;
        default:                             paintListBox (g, value); break;
    }
}

void GlbCont::paintKnob (juce::Graphics& g, int value)
{
    knobFrameDrawn = knobFrameFor (value);
    // The strip's frames lie side by side, knobFrameStep apart. Each frame is scaled into a
    // knobSize square placed knobLeftOfCentre left of the centre.
    g.drawImage (knobStrip, getWidth() / 2 - knobLeftOfCentre, 0, knobSize, knobSize,
                 knobFrameDrawn * MidiPageArt::knobFrameStep, 0, MidiPageArt::knobFrameSize, MidiPageArt::knobFrameSize);

    g.setColour (juce::Colours::white);
    g.setFont (arialFont (11.0f));
    // The value text and the name are both centred over the full control height, pushed down by 9
    // and 26.
    g.drawText (GlobalParameters::globalValueText (index, value), 0, 9, getWidth(), getHeight(),
                juce::Justification::centred, false);
    g.setFont (arialFont (12.0f));
    g.drawText (GlobalParameters::globalParameterName (index), 0, 26, getWidth(), getHeight(),
                juce::Justification::centred, false);
}

void GlbCont::paintSwitch (juce::Graphics& g, int value)
{
    // A byte other than 0 or 1 draws no switch at all.
    if (value != 0 && value != 1)
        return;

    // The source x is value times the half width, so off is the image's left half and on is its
    // right half.
    g.drawImage (switchImage, 4, 4, switchHalfWidth, switchHeight, value * switchHalfWidth, 0, switchHalfWidth, switchHeight);

    if (value == 1)
    {
        g.setColour (switchGlow);
        g.fillEllipse (0.0f, 0.0f, 28.0f, 20.0f);
    }
}

void GlbCont::paintListBox (juce::Graphics& g, int value)
{
    g.drawImage (listBody, 0, 0, ControlArt::listBody.width, listHeight, 0, 0, ControlArt::listBody.width, listHeight);
    g.drawImage (listEnd, getWidth() - listEndWidth, 0, listEndWidth, listHeight, 0, 0, listEndWidth, listHeight);
    // The accent image is stretched from its 100 by 17 source across the whole control width.
    g.drawImage (listFace, 0, 0, getWidth(), listHeight, 0, 0, 100, 17);

    const auto text = GlobalParameters::globalValueText (index, value);
    const auto font = arialFont (12.0f);

    // The text area keeps clear of the end cap and the margin, as listBoxTextArea decides.
    const auto area = listBoxTextArea ({ 0, 0, getWidth(), 20 }, font, text, listEndWidth, listTextMargin);

    g.setColour (listTextColour);
    g.setFont (font);
    g.drawText (text, area, juce::Justification::centred, true);
}
