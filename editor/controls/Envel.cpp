/*
 * Draws the envelope as a filled five-corner outline over a background grid and lets three handles
 * be dragged to change attack, decay, sustain and release. Values arrive through setValue or
 * setValues, which rebuild the outline in scaled pixels and repaint, and handleAt hit-tests the
 * stored corners. A press takes a snapshot of the four values, each drag recomputes them from the
 * press point, and every step is announced through report. A left-button release starts a one-shot
 * timer that reports the release later.
 */
#include "Envel.h"

#include "ControlArt.h"
#include "WidgetArt.h"

namespace
{
// The zone spans the centre ± 7 units before scaling, with strict bounds, so at scale 1 a handle
// at x 64 answers to x 58..70.
constexpr float handleReach = 7.0f;   // unscaled half-size of a handle's zone
// At 48/127 units per value this makes the plateau about 37.8 units wide, whatever the values are.
constexpr float plateauSteps = 100.0f; // the sustain plateau is drawn a fixed width
constexpr int releaseDelayMs = 100;

const juce::Colour graphBackground { 0xff232323 };
const juce::Colour outlineFill { 0x66cdcdcd };
const juce::Colour outlineStroke { 0xffcccccc };
const juce::Colour overlayOpacity { 0x33000000 };

bool within (float value, float centre, float reach, float s) noexcept
{
    return (centre - reach) * s < value && value < (centre + reach) * s;
}

// A time or level moved by a drag: whole steps, kept inside 0..maximum.
float dragged (float start, float pixels, int maximum) noexcept
{
    const int steps = juce::roundToInt (pixels / Envel::pixelsPerStep);
    return (float) juce::jlimit (0, maximum, juce::roundToInt ((float) steps + start));
}
}

Envel::Envel (VarnixAudioProcessor* owner)
    : processor (owner),
      background (WidgetArt::get (ControlArt::envelBackground.name)),
      overlay (WidgetArt::get (ControlArt::envelOverlay.name))
{
    // Caches the drawn picture, so every change below calls repaint to renew it; setOpaque holds
    // because paint fills the whole area first.
    setBufferedToImage (true);
    setOpaque (true);
    updatePath();
}

Envel::~Envel() = default;

void Envel::setValue (int which, int value)
{
    switch (which)
    {
        case 0: attack = (float) value; break;
        case 1: decay = (float) value; break;
        case 2: sustain = (float) value; break;
        case 3: release = (float) value; break;
        // An index outside 0..3 changes nothing and skips the redraw.
        default: return;
    }

    updatePath();
    repaint();
}

void Envel::setValues (int newAttack, int newDecay, int newSustain, int newRelease)
{
    attack = (float) newAttack;
    decay = (float) newDecay;
    sustain = (float) newSustain;
    release = (float) newRelease;
    updatePath();
    repaint();
}

void Envel::updatePath()
{
    // Corners are kept unscaled, at 48/127 units per value, and only the path is multiplied by
    // scale. With every value at 127 the attack peak sits at x 64 and the sustain level at y 22, 6
    // units under the peak.
    const float k = unitsPerValue, bottom = top + envelopeHeight;

    cornerX[0] = left;                           cornerY[0] = bottom;
    cornerX[1] = left + k * attack;              cornerY[1] = top;
    cornerX[2] = cornerX[1] + k * decay;         cornerY[2] = bottom - k * sustain;
    cornerX[3] = cornerX[2] + k * plateauSteps;  cornerY[3] = cornerY[2];
    cornerX[4] = cornerX[3] + k * release;       cornerY[4] = bottom;

    outline.clear();
    outline.startNewSubPath (cornerX[0] * scale, cornerY[0] * scale);

    for (int n = 1; n < 5; ++n)
        outline.lineTo (cornerX[n] * scale, cornerY[n] * scale);

    outline.closeSubPath();
}

int Envel::handleAt (juce::Point<int> position) const noexcept
{
    const auto x = (float) position.x, y = (float) position.y;

    if (within (x, cornerX[1], handleReach, scale) && within (y, cornerY[1], handleReach, scale))
        return attackPeak;

    if (within (x, cornerX[4], handleReach, scale) && within (y, cornerY[4], handleReach, scale))
        return releaseEnd;

    // The plateau handle covers the whole flat stretch from corner 2 to corner 3, plus the reach.
    // Attack and release are tested first, so they win where zones overlap.
    if ((cornerX[2] - handleReach) * scale < x && x < (cornerX[3] + handleReach) * scale
        && within (y, cornerY[2], handleReach, scale))
        return sustainPlateau;

    return none;
}

void Envel::report (int code)
{
    // ChangeBroadcaster delivers asynchronously and merges pending messages, so a listener reads
    // whatever changeCode holds at delivery, which is the latest code.
    changeCode = code;
    sendChangeMessage();
}

//==============================================================================
void Envel::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (handleAt (e.getPosition()) != none ? juce::MouseCursor::CrosshairCursor
                                                       : juce::MouseCursor::NormalCursor);
}

void Envel::mouseDown (const juce::MouseEvent& e)
{
    // Clearing this first keeps a zoom click or a missed press from continuing an earlier drag.
    dragging = false;

    if (e.mods.isRightButtonDown() || scale < zoomThreshold)
    {
        report (EnvelChangeCode::zoomRequested);
        return;
    }

    const int grabbed = handleAt (e.getPosition());

    if (grabbed == none)
        return;

    handle = grabbed;
    pressPosition = e.getPosition();
    // Every later drag step starts from these press values, so the graph follows the pointer's
    // total offset rather than piling up rounding.
    startAttack = attack;
    startDecay = decay;
    startSustain = sustain;
    startRelease = release;
    dragging = true;
    report (EnvelChangeCode::handleGrabbed);
}

void Envel::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || ! dragging)
        return;

    // Kept so that an unchanged result, such as a value pinned at 0 or 127, sends no report.
    const float before[] { attack, decay, sustain, release };
    const auto p = e.getPosition();

    // Only an axis that moved is recomputed, so a purely vertical move leaves decay where it was.
    if (p.x != lastDrag.x)
    {
        lastDrag.x = p.x;
        const auto dx = (float) (p.x - pressPosition.x);

        if (handle == attackPeak)
            attack = dragged (startAttack, dx, timeMaximum);
        else if (handle == sustainPlateau)
            decay = dragged (startDecay, dx, timeMaximum);
        else if (handle == releaseEnd)
            release = dragged (startRelease, dx, timeMaximum);
    }

    if (p.y != lastDrag.y)
    {
        lastDrag.y = p.y;

        if (handle == sustainPlateau)   // up raises the level
            sustain = dragged (startSustain, (float) (pressPosition.y - p.y), sustainMaximum);
    }

    if (before[0] == attack && before[1] == decay && before[2] == sustain && before[3] == release)
        return;

    updatePath();
    repaint();
    report (EnvelChangeCode::valuesDragged);
}

void Envel::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        startTimer (releaseDelayMs);
}

void Envel::timerCallback()
{
    // Stopping first makes the timer fire once per release.
    stopTimer();
    report (EnvelChangeCode::released);
}

//==============================================================================
void Envel::paint (juce::Graphics& g)
{
    const auto scaled = [this] (float v) { return (int) (v * scale); };
    // The casts truncate: at scale 0.5 the grid lands at 2, 2 with a size of 109 by 36.
    const int x = scaled (4.0f), y = scaled (5.0f), w = scaled (218.0f), h = scaled (73.0f);

    g.fillAll (graphBackground);
    // drawImage composites with the current colour's opacity, so opaque black draws the grid at
    // full strength.
    g.setColour (juce::Colours::black);
    g.drawImage (background, x, y, w, h, 0, 0, ControlArt::envelBackground.width, ControlArt::envelBackground.height);

    g.setColour (outlineFill);
    g.fillPath (outline);
    g.setColour (outlineStroke);
    g.strokePath (outline, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The glass is taken as if it were as large as the grid, so it keeps its
    // own pixel size against the grid at every scale.
    g.setColour (overlayOpacity);
    g.drawImage (overlay, x, y, w, h, 0, 0, ControlArt::envelBackground.width, ControlArt::envelBackground.height);
}

void Envel::resized()
{
    // The outline is kept in scaled pixels, so it is rebuilt whenever the bounds change.
    updatePath();
}
