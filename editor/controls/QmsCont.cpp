/*
 * Binds one page control to a program parameter and turns mouse input into edits sent to the
 * processor. setup copies a layout row, places the control at its unscaled bounds times scale and
 * loads the images its style draws. setValue is the only path that changes what is shown.
 * setUserValue, reached from clicks, drags, the menu and the wheel, only forwards a clamped,
 * changed value. A right-click, or any press while the scale is under 0.6, goes to the listeners
 * as a zoom request instead of an edit.
 */
#include "QmsCont.h"

#include "ControlArt.h"
#include "VarnixAudioProcessor.h"
#include "WidgetArt.h"

#include <cmath>

QmsCont::QmsCont (VarnixAudioProcessor* owner, int layerNumber)
    : layer (layerNumber), processor (owner)
{
    jassert (processor != nullptr);
}

QmsCont::~QmsCont() = default;

void QmsCont::setup (const ControlSpec& spec)
{
    dataIndex = spec.dataIndex;
    label = spec.label;
    controlWidth = spec.width;
    controlHeight = spec.height;
    minimum = spec.minimum;
    maximum = spec.maximum;
    style = spec.style;
    displayKind = spec.displayKind;
    // Starting at 0 means a first setValue of 0 is skipped; the page sets shownValue to -1 when it
    // needs a forced refresh.
    shownValue = 0;

    // Layout rows give y as 16 px below the top edge.
    unscaledBounds = { (float) spec.x, (float) (spec.y - 16), (float) spec.width, (float) spec.height };

    // A switch whose width leaves no room for its name beside the LED (the
    // delays' 30 px "Sync") writes it under the LED, in a row it grows by.
    labelUnderLed = style == QmsContStyle::onOffSwitch && ! labelFitsBesideLed();

    if (labelUnderLed)
        unscaledBounds.setHeight (unscaledBounds.getHeight() + (float) labelRowHeight);

    // Placed after the height has grown, so the bounds include the name row.
    placeAtScale();

    switch (style)
    {
        case QmsContStyle::listBox:
            listBody = WidgetArt::get (ControlArt::listBody.name);
            listCap = WidgetArt::get (ControlArt::listCap.name);
            listAccent = WidgetArt::get (ControlArt::listAccent.name);
            break;

        case QmsContStyle::onOffSwitch:
        case QmsContStyle::abModeSelector:
        case QmsContStyle::centredSwitch:
            switchLed = WidgetArt::get (ControlArt::switchLed.name);
            break;

        case QmsContStyle::knob:
            // Kept for setValue's frame mapping. A minimum equal to the maximum leaves it at 0,
            // and the frame stays at 0.
            range = maximum - minimum;
            knobFrame = 0;
            break;
    }
}

void QmsCont::addListener (QmsContListener* listener)
{
    listeners.add (listener);
}

void QmsCont::setValue (int value, const juce::String& text)
{
    value = juce::jmax (minimum, juce::jmin (maximum, value));

    if (value == shownValue)
        return;

    shownValue = value;

    if (style == QmsContStyle::knob && range > 0)
    {
        // (value - minimum) * 60 / range, in the form the knobs have always
        // used, so every frame lands where it did: halves go to the even frame.
        const double frame = (300.0 - (double) (range - (value - minimum)) * (300.0 / (double) range)) / 5.0;
        knobFrame = (int) std::nearbyint (juce::jlimit (0.0, 60.0, frame));
    }

    valueText = text;
    repaint();
}

void QmsCont::setUserValue (int value, bool endGestureNow)
{
    value = juce::jmax (minimum, juce::jmin (maximum, value));

    if (value == shownValue)
        return;

    // The shown value is not touched here. The index adds the layer's offset, so a layer-B control
    // edits its own copy.
    processor->parameterChanged (layer * ParameterTable::layerSize + dataIndex, value, endGestureNow,
                                 true /* send to synth */, true /* post command */);
}

void QmsCont::setPosition (int x, int y)
{
    unscaledBounds.setPosition ((float) x, (float) (y - 16));
    placeAtScale();
}

void QmsCont::setScale (float newScale)
{
    scale = newScale;
    placeAtScale();
}

void QmsCont::placeAtScale()
{
    setBounds (scaled (unscaledBounds.getX()), scaled (unscaledBounds.getY()),
               scaled (unscaledBounds.getWidth()), scaled (unscaledBounds.getHeight()));
}

//==============================================================================
void QmsCont::notifyZoomRequest()
{
    // The argument carries nothing.
    listeners.callLastFirst ([] (QmsContListener& l) { l.qmsContClicked (0); });
}

void QmsCont::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || scale < zoomThreshold)
    {
        dragging = false;
        notifyZoomRequest();
        return;
    }

    pressPosition = e.getPosition();
    pressByStyle (pressPosition);
}

void QmsCont::pressByStyle (juce::Point<int> p)
{
    const float x = (float) p.x, y = (float) p.y;

    switch (style)
    {
        case QmsContStyle::listBox:
            // Only a press on the 18-unit bar arms the menu, and mouseUp opens it only if the
            // release is on the bar too.
            if (y < 18.0f * scale)
                popupArmed = true;
            break;

        case QmsContStyle::onOffSwitch:
            // The LED column takes the first 25 units; a press on the name does nothing.
            if (x < 25.0f * scale)
                setUserValue (toggled(), false);
            break;

        case QmsContStyle::knob:
            dragStartValue = shownValue;
            dragging = true;
            break;

        case QmsContStyle::abModeSelector:
            // Each LED switches its own mode on from the normal mode (0) and
            // back to the normal mode from either; the gap between does nothing.
            if (x < 28.0f * scale)
                setUserValue (shownValue == 0 ? 1 : 0, false);
            else if (x > 35.0f * scale)
                setUserValue (shownValue == 0 ? 2 : 0, false);
            break;

        case QmsContStyle::centredSwitch:
        {
            // Integer division: a 60-wide control puts the 20-wide LED from 20 to 40, and only a
            // press strictly inside it toggles.
            const int ledLeft = (controlWidth - 20) / 2;

            if ((float) ledLeft * scale < x && x < (float) (ledLeft + 20) * scale)
                setUserValue (toggled(), false);
            break;
        }
    }
}

void QmsCont::mouseDrag (const juce::MouseEvent& e)
{
    if (style != QmsContStyle::knob || scale < zoomThreshold || ! dragging)
        return;

    // Narrow ranges step once per 15 px, so a switch-like knob is not jumpy.
    const int k = maximum < 15 ? 15 : 1;
    const auto p = e.getPosition();
    // Right and up both raise the value, counted from the value at the press. Integer division
    // truncates toward zero, so with a maximum of 3 a 20 px move right is one step and 14 px is
    // none. Pixels are not scaled, so a step costs the same screen distance at any zoom.
    setUserValue ((p.x - pressPosition.x) / k - (p.y - pressPosition.y) / k + dragStartValue, false);
}

void QmsCont::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // Read before popupArmed is cleared below.
    const bool showMenu = popupArmed && (float) e.getPosition().y < 18.0f * scale;
    dragging = false;
    popupArmed = false;

    if (showMenu)
    {
        // A negative choice means the menu closed without a pick.
        const int chosen = processor->model.valueTexts.showValueMenu (*this, displayKind, maximum);

        // endGestureNow is true because a menu choice is a whole edit in one step.
        if (chosen >= 0)
            setUserValue (chosen, true);
    }
}

void QmsCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One step per wheel event, whatever the size of the delta. Unlike presses, the wheel edits at
    // any scale.
    if (wheel.deltaY > 0.0f)
        setUserValue (shownValue + 1, false);
    else if (wheel.deltaY < 0.0f)
        setUserValue (shownValue - 1, false);
}
