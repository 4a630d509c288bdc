#include "ArtworkPainters.h"
#include "../../engine/ui/QmsResor.h"

#include <cmath>

// The knob: a dark metal cap with a white pointer inside a groove whose lit
// part shows the value. The knob draws each frame with its centre at
// (19.5, 18.5) of the frame: the frame lands 8 px lower than the plate and
// (width - 38) / 2 px in, which puts this centre 25.5 px right of the plate's
// left edge and 26.5 px below its top, over the plates' centre (41.5, 40.5)
// and just up-left of the drop shadow the knob paints under the cap.
namespace ArtworkPainters
{
namespace
{
constexpr float frameCentreX = 19.5f, frameCentreY = 18.5f;
constexpr float plateCentreX = 41.5f, plateCentreY = 40.5f;

constexpr float trackRadius = 16.0f;
constexpr float trackWidth = 3.0f;
constexpr float capRadius = 12.5f;

constexpr float pi = juce::MathConstants<float>::pi;
constexpr float startAngle = -0.75f * pi;   // clockwise from twelve o'clock
constexpr float sweepAngle = 1.5f * pi;

juce::Point<float> polar (float cx, float cy, float radius, float angle)
{
    return { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
}

juce::Path arc (float cx, float cy, float radius, float from, float to)
{
    juce::Path p;
    p.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    return p;
}

void stroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width,
             juce::PathStrokeType::EndCapStyle ends = juce::PathStrokeType::rounded)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, ends));
}

void paintGroove (juce::Graphics& g, float cx, float cy)
{
    const auto track = arc (cx, cy, trackRadius, startAngle, startAngle + sweepAngle);
    stroke (g, track, Palette::grooveEdge, trackWidth + 1.2f);
    stroke (g, track, Palette::groove, trackWidth - 0.4f);
}

void paintLitArc (juce::Graphics& g, float cx, float cy, float fraction)
{
    if (fraction <= 0.0f)
        return;

    const float end = startAngle + sweepAngle * fraction;
    const auto lit = arc (cx, cy, trackRadius, startAngle, end);

    stroke (g, lit, Palette::accent.withAlpha (0.22f), trackWidth + 3.0f);   // glow
    stroke (g, lit, Palette::accent, trackWidth - 0.2f);
    stroke (g, lit, Palette::accentCore.withAlpha (0.85f), 1.0f);

    // A bright tip marks the value at small sizes, where the arc is thin.
    const auto tip = polar (cx, cy, trackRadius, end);
    g.setColour (Palette::accentCore);
    g.fillEllipse (tip.x - 1.6f, tip.y - 1.6f, 3.2f, 3.2f);
}

void paintCap (juce::Graphics& g, float cx, float cy, float angle)
{
    const juce::Rectangle<float> cap (cx - capRadius, cy - capRadius, 2.0f * capRadius, 2.0f * capRadius);

    // Ambient shadow hugging the cap.
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillEllipse (cap.expanded (1.0f).translated (0.0f, 0.8f));

    // Bevelled rim, lit from the upper left.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff8a9099), cap.getX() + 3.0f, cap.getY() + 2.0f,
                                             juce::Colour (0xff121417), cap.getRight() - 3.0f, cap.getBottom() - 2.0f,
                                             false));
    g.fillEllipse (cap);

    // Face: dark brushed metal, a soft sheen up left.
    const auto face = cap.reduced (1.7f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff474c54), cx, face.getY(),
                                             juce::Colour (0xff1b1e22), cx, face.getBottom(), false));
    g.fillEllipse (face);

    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.20f), cx - 3.5f, cy - 4.5f,
                                juce::Colours::white.withAlpha (0.0f), cx - 3.5f + 8.5f, cy - 4.5f, true);
    g.setGradientFill (sheen);
    g.fillEllipse (face);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawEllipse (face, 0.6f);

    // Pointer, with a dark edge so it reads on the sheen too.
    juce::Path pointer;
    pointer.startNewSubPath (polar (cx, cy, 3.5f, angle));
    pointer.lineTo (polar (cx, cy, capRadius - 2.6f, angle));
    stroke (g, pointer, juce::Colours::black.withAlpha (0.6f), 3.2f);
    stroke (g, pointer, juce::Colour (0xfff4f7fa), 1.9f);
}

void paintTicks (juce::Graphics& g, int count, float inner, float outer, float majorOuter,
                 int majorEvery, float width)
{
    for (int i = 0; i < count; ++i)
    {
        const float angle = startAngle + sweepAngle * (float) i / (float) (count - 1);
        const bool major = i % majorEvery == 0 || i == count - 1;

        juce::Path tick;
        tick.startNewSubPath (polar (plateCentreX, plateCentreY, inner, angle));
        tick.lineTo (polar (plateCentreX, plateCentreY, major ? majorOuter : outer, angle));
        stroke (g, tick, juce::Colours::white.withAlpha (major ? 0.95f : 0.6f), width,
                juce::PathStrokeType::butt);
    }
}

// The plates sit behind the knob and show its scale; they are drawn at the
// knob's plate opacity, so they are painted at full strength here.
void paintUnipolarPlate (juce::Graphics& g)
{
    // A faint dish under the groove.
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillEllipse (plateCentreX - 19.0f, plateCentreY - 19.0f, 38.0f, 38.0f);

    paintTicks (g, 11, 19.8f, 21.8f, 23.2f, 5, 1.2f);
}

void paintBipolarPlate (juce::Graphics& g)
{
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillEllipse (plateCentreX - 19.0f, plateCentreY - 19.0f, 38.0f, 38.0f);

    paintTicks (g, 9, 19.8f, 21.5f, 21.5f, 100, 1.1f);

    // The centre mark of a bipolar amount, in the light's colour.
    juce::Path centre;
    centre.startNewSubPath (plateCentreX, plateCentreY - 19.0f);
    centre.lineTo (plateCentreX, plateCentreY - 25.0f);
    stroke (g, centre, Palette::accentCore, 2.0f, juce::PathStrokeType::butt);

    // Minus at the low end, plus at the high end.
    const auto minus = polar (plateCentreX, plateCentreY, 21.0f, -0.82f * pi);
    const auto plus = polar (plateCentreX, plateCentreY, 21.0f, 0.82f * pi);
    g.setColour (juce::Colours::white);
    g.fillRect (juce::Rectangle<float> (minus.x - 2.5f, minus.y - 0.6f, 5.0f, 1.2f));
    g.fillRect (juce::Rectangle<float> (plus.x - 2.5f, plus.y - 0.6f, 5.0f, 1.2f));
    g.fillRect (juce::Rectangle<float> (plus.x - 0.6f, plus.y - 2.5f, 1.2f, 5.0f));
}

void paintWidePlate (juce::Graphics& g)
{
    // A recessed panel under a finely divided scale.
    const auto area = juce::Rectangle<float> (6.0f, 14.0f, 70.0f, 60.0f).reduced (1.5f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.drawRoundedRectangle (area, 6.0f, 1.0f);

    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillEllipse (plateCentreX - 19.0f, plateCentreY - 19.0f, 38.0f, 38.0f);

    paintTicks (g, 31, 19.8f, 21.4f, 23.6f, 5, 1.0f);
}
}

void paintKnobFrame (juce::Graphics& g, float cx, float cy, float fraction)
{
    paintGroove (g, cx, cy);
    paintLitArc (g, cx, cy, fraction);
    paintCap (g, cx, cy, startAngle + sweepAngle * fraction);
}

juce::Image paintKnobFilmStrip()
{
    auto strip = makeCanvas (QmsResor::imageWidth (QmsResor::knobFilmStrip),
                             QmsResor::imageHeight (QmsResor::knobFilmStrip), true);
    juce::Graphics g (strip);

    for (int frame = 0; frame < QmsResor::numKnobFrames; ++frame)
        paintKnobFrame (g, (float) QmsResor::knobFrameX (frame) + frameCentreX, frameCentreY,
                        (float) frame / (float) (QmsResor::numKnobFrames - 1));

    return strip;
}

juce::Image paintKnobPlate (int kind)
{
    auto plate = makeCanvas (QmsResor::imageWidth (QmsResor::knobPlate0),
                             QmsResor::imageHeight (QmsResor::knobPlate0), true);
    juce::Graphics g (plate);

    if (kind == 1)
        paintBipolarPlate (g);
    else if (kind == 2)
        paintWidePlate (g);
    else
        paintUnipolarPlate (g);

    return plate;
}
}
