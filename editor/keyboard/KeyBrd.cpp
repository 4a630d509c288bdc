/*
 * Builds the keyboard panel's children, places each at its unscaled bounds times its scale, and
 * paints the top strip, wheel slots, status text and notice. The panel moves only vertically. The
 * mouse drags it by the top strip, and the note label's listener calls drag it the same way. The
 * end of either drag broadcasts a change. The octave strip uses half the panel scale until the
 * first setScale, and 0.7 times it from then on.
 */
#include "KeyBrd.h"
#include "ArialFont.h"
#include "MessageBoxRunner.h"
#include "MidiCntrState.h"
#include "WidgetArt.h"

namespace
{
// Unscaled bounds of the children; each is scaled by its own scale.
struct Place { int x, y, width, height; };

constexpr Place pitchWheelPlace { 110, 45, 31, 112 };
constexpr Place modWheelPlace { 170, 45, 31, 112 };
constexpr Place octaveStripPlace { 55, 37, 269, 16 };
constexpr Place velocityPlace { 35, 38, 70, 120 };
constexpr Place noteLabelPlace { 400, 4, 200, 12 };   // fixed: not scaled

constexpr float octaveStripScaleFactor = 0.7f;
// The constructor runs with scale still 1, so the octave strip starts at scale 0.5.
constexpr float octaveStripStartFactor = 0.5f;   // until the owner's first setScale

// The slots drawn behind the two wheels.
constexpr Place wheelSlotPlaces[] { { 109, 43, 43, 116 }, { 169, 43, 43, 116 } };

const juce::Colour panelBackground { 0xff111214 };
const juce::Colour statusColour { 0xfff0e5e5 };
const juce::Colour noticeColour { 0xfff2b84b };
const juce::Rectangle<int> statusArea { 20, 0, 200, 20 };
// 400 + 200 + 10 = 610: the notice starts just right of the note label.
constexpr int noticeLeft = noteLabelPlace.x + noteLabelPlace.width + 10;

// Each coordinate is truncated on its own; at 0.75, {110, 45, 31, 112} becomes {82, 33, 23, 84}.
juce::Rectangle<int> scaled (const Place& p, float s)
{
    return { (int) ((float) p.x * s), (int) ((float) p.y * s), (int) ((float) p.width * s), (int) ((float) p.height * s) };
}

// The wheel keeps its unscaled place and its scale alongside the bounds it is given.
void placeWheel (WheelCnt& wheel, const Place& p, float s)
{
    wheel.unscaledX = (float) p.x;
    wheel.unscaledY = (float) p.y;
    wheel.unscaledWidth = (float) p.width;
    wheel.unscaledHeight = (float) p.height;
    wheel.scale = s;
    wheel.setBounds (scaled (p, s));
}
}

KeyBrd::KeyBrd (MidiCntrState* m) : model (m)
{
    setOpaque (true);

    octaveStrip = std::make_unique<OctaveKeyClass> (model);
    modWheel = std::make_unique<WheelCnt> (model, 0, false);
    pitchWheel = std::make_unique<WheelCnt> (model, WheelCnt::pitchWheelCentre, true);
    noteLabel = std::make_unique<KeyPlayClass> (model, KeyPlayClass::keyboardPanelMode);
    velocityIndicator = std::make_unique<VelIndClass> (model);
    piano = std::make_unique<PianoPad> (model);

    for (auto* child : std::initializer_list<juce::Component*> { octaveStrip.get(), modWheel.get(), pitchWheel.get(),
                                                                  noteLabel.get(), velocityIndicator.get(), piano.get() })
        addAndMakeVisible (child);

    wheelSlot = WidgetArt::get ("kbd_wheel_slot");
    topStrip = WidgetArt::get ("kbd_top_strip");

    // Alpha is zero, so the label's fill leaves the top strip visible behind it.
    noteLabel->backgroundColour = juce::Colour (0x000a0a0a);
    noteLabel->textColour = juce::Colours::white;
    noteLabel->fontHeight = 10.0f;
    noteLabel->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    noteLabel->addListener (this);
    // Clicks on the piano leave the computer keys with the label.
    noteLabel->keepKeysForClicksOn (*piano);

    // With no model, the indicator and the strip keep their own defaults; otherwise the octave
    // becomes a start note, e.g. 3 gives 36.
    if (model != nullptr)
    {
        velocityIndicator->setValue (model->keyboardVelocity);
        octaveStrip->setOctaveStart (model->keyboardOctave * 12);
    }

    placeChildren (octaveStripStartFactor * scale);
}

KeyBrd::~KeyBrd() = default;

// Hidden with a key held, the piano would never see the mouse let go of it.
// (The note label ends its own notes when it loses the focus.)
void KeyBrd::visibilityChanged()
{
    if (! isVisible())
        piano->overlay->releaseAll();
}

void KeyBrd::setScale (float newScale, int y, int width, int height)
{
    // For example, setScale (1.25, ...) keeps the scale in effect, and the bounds below use that
    // scale, not 1.25.
    if (newScale <= 1.0f)
        scale = newScale;

    setBounds (0, y, (int) ((float) width * scale), (int) ((float) height * scale));
    placeChildren (octaveStripScaleFactor * scale);

    toFront (false);
    setAlwaysOnTop (true);
}

void KeyBrd::placeChildren (float octaveStripScale)
{
    octaveStrip->scale = octaveStripScale;
    octaveStrip->setBounds (scaled (octaveStripPlace, octaveStripScale));

    placeWheel (*pitchWheel, pitchWheelPlace, scale);
    placeWheel (*modWheel, modWheelPlace, scale);
    piano->setScale (scale);

    velocityIndicator->scale = scale;
    velocityIndicator->setBounds (scaled (velocityPlace, scale));

    // The label keeps its size at every scale, but stays inside the top strip,
    // which is only 15 px high at 0.75 and 10 px at 0.5: below it the piano
    // would hide its text and take its clicks.
    const int strip = (int) ((float) topStripHeight * scale);
    // At 1.0, strip = 20, so the label is 12 high at y 4; at 0.5, strip = 10, so it is 10 high at
    // y 0.
    const int labelHeight = juce::jmin (noteLabelPlace.height, strip);
    noteLabel->setBounds (noteLabelPlace.x, juce::jlimit (0, noteLabelPlace.y, strip - labelHeight),
                          noteLabelPlace.width, labelHeight);
}

void KeyBrd::setStatusText (const juce::String& text)
{
    statusText = text;
    repaint (statusArea);
}

juce::Rectangle<int> KeyBrd::getNoticeArea() const noexcept
{
    // The area spans from x 610 to 60 px short of the right edge, with the width clamped at 0; a
    // 1000 px panel gives 330.
    return { noticeLeft, 0, juce::jmax (0, getWidth() - noDragRightMargin - noticeLeft), (int) ((float) topStripHeight * scale) };
}

void KeyBrd::setNoticeText (const juce::String& text)
{
    noticeText = text;
    repaint (getNoticeArea());
}

//==============================================================================
void KeyBrd::paint (juce::Graphics& g)
{
    const float s = scale;
    g.fillAll (panelBackground);
    g.setColour (juce::Colours::black);

    // The 100 x 20 strip image is stretched over the whole width.
    g.drawImage (topStrip, 0, 0, getWidth(), (int) ((float) topStripHeight * s),
                 0, 0, topStripImageWidth, topStripImageHeight);

    for (const auto& slot : wheelSlotPlaces)
    {
        const auto area = scaled (slot, s);
        g.drawImage (wheelSlot, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                     0, 0, wheelSlotWidth, wheelSlotHeight);
    }

    g.setColour (statusColour);
    g.setFont (arialFont (12.0f * s));
    // The scale never exceeds 1, so this rectangle stays inside the unscaled statusArea that
    // setStatusText repaints.
    g.drawText (statusText, juce::Rectangle<float> (20.0f * s, 0.0f, 200.0f * s, 20.0f * s),
                juce::Justification::centredLeft, true);

    if (noticeText.isNotEmpty())
    {
        // Several notices, one per line in the message, follow each other here.
        g.setColour (noticeColour);
        g.drawText (noticeText.replace ("\n", "   /   "), getNoticeArea(), juce::Justification::centredLeft, true);
    }
}

//==============================================================================
void KeyBrd::mouseMove (const juce::MouseEvent& e)
{
    // The resize cursor shows only where mouseDown and mouseDrag would really move the panel.
    const bool overHandle = (float) e.y < (float) topStripHeight * scale && e.x <= getWidth() - noDragRightMargin;
    setMouseCursor (overHandle ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void KeyBrd::mouseDown (const juce::MouseEvent& e)
{
    toFront (false);
    dragging = false;

    // The press does not test the right margin; mouseDrag cancels the drag there instead.
    if ((float) e.y < (float) topStripHeight * scale)
    {
        dragStartY = e.y;
        dragging = true;
    }
}

void KeyBrd::mouseDrag (const juce::MouseEvent& e)
{
    // Once the pointer passes the margin, the drag stays off until the next press, even if the
    // pointer comes back.
    if (e.x > getWidth() - noDragRightMargin)
    {
        dragging = false;
        return;
    }

    if (dragging)
        moveTopTo (getY() + e.y - dragStartY);
}

void KeyBrd::mouseUp (const juce::MouseEvent& e)
{
    // A real drag ends here and never opens the notice.
    if (dragging && e.mouseWasDraggedSinceMouseDown())
    {
        sendChangeMessage();
        return;
    }

    // A click (not a drag) on the notice shows it whole; the last step, as
    // the window may close while the message is shown.
    if (noticeText.isNotEmpty() && getNoticeArea().contains (e.getPosition()))
    {
        const auto text = noticeText;
        setNoticeText ({});
        MessageBoxRunner::showMessage ("Tollvane", text, this);
        return;
    }

    // A plain click on the top strip also broadcasts, although the panel did not move.
    if (dragging)
        sendChangeMessage();
}

void KeyBrd::moveTopTo (int top)
{
    // Only the top is clamped, at 54; the bottom is left to the owner's re-placing.
    setBounds (0, juce::jmax (lowestTop, top), getWidth(), getHeight());
}

//==============================================================================
void KeyBrd::keyPlayPressed (int, int y)
{
    toFront (false);
    // The label reports its points in this panel's coordinates, since the panel is its parent.
    dragStartY = y;
    dragging = true;
}

void KeyBrd::keyPlayDragged (int, int y)
{
    if (dragging)
        moveTopTo (y + getY() - dragStartY);
}

void KeyBrd::keyPlayReleased (int, int)
{
    // Every press on the label sets dragging, so a click without a move broadcasts too.
    if (dragging)
        sendChangeMessage();
}
