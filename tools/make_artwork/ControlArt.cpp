#include "ArtworkPainters.h"
#include "ArtworkRegistry.h"
#include "../../editor/controls/ControlArt.h"

// The parameter controls' own images: the list box (a recessed dark bar, its
// right end with the drop mark, a lit top edge), the switch LEDs, the frame
// of an oscillator-shape icon and the envelope graph's grid and glass.
namespace
{
using ArtworkPainters::makeCanvas;
namespace Palette = ArtworkPainters::Palette;

const juce::Colour barTop { 0xff23272e }, barBottom { 0xff0d0f12 }, barRim { 0xff3a404a };
const juce::Colour ledRedLit { 0xffff3b2f }, ledRedCore { 0xffffd2c8 }, ledRedDark { 0xff3a0f0d };

juce::Image blank (const ControlArt::Picture& picture)
{
    return makeCanvas (picture.width, picture.height, true);
}

void verticalGradient (juce::Graphics& g, juce::Colour top, float y0, juce::Colour bottom, float y1)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, y0, bottom, 0.0f, y1, false));
}

// The bar: rounded at the left only, since the cap closes it at the control's width.
juce::Image paintListBody()
{
    auto image = blank (ControlArt::listBody);
    juce::Graphics g (image);
    const auto w = (float) image.getWidth(), h = (float) image.getHeight();

    juce::Path bar;
    bar.addRoundedRectangle (0.5f, 0.5f, w + 8.0f, h - 1.0f, 3.0f, 3.0f, true, false, true, false);
    verticalGradient (g, barBottom, 0.0f, barTop, h);
    g.fillPath (bar);
    g.setColour (barRim);
    g.strokePath (bar, juce::PathStrokeType (1.0f));

    // Inner shadow along the top: the bar is sunk into the panel.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (2.0f, 1.0f, w, 1.0f);
    return image;
}

juce::Image paintListCap()
{
    auto image = blank (ControlArt::listCap);
    juce::Graphics g (image);
    const auto w = (float) image.getWidth(), h = (float) image.getHeight();

    juce::Path cap;
    cap.addRoundedRectangle (-8.0f, 0.5f, w + 7.5f, h - 1.0f, 3.0f, 3.0f, false, true, false, true);
    verticalGradient (g, barBottom, 0.0f, barTop, h);
    g.fillPath (cap);
    g.setColour (barRim);
    g.strokePath (cap, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (0.0f, 1.0f, w - 2.0f, 1.0f);

    // The drop mark: the box opens a menu.
    juce::Path mark;
    mark.addTriangle (3.5f, 7.0f, 9.5f, 7.0f, 6.5f, 11.0f);
    g.setColour (Palette::accentCore.withAlpha (0.75f));
    g.fillPath (mark);
    return image;
}

// Transparent but for a thin lit line along the top, fading at both ends.
juce::Image paintListAccent()
{
    auto image = blank (ControlArt::listAccent);
    juce::Graphics g (image);
    const auto w = (float) image.getWidth();

    const auto line = [w] (float alpha)
    {
        juce::ColourGradient gradient (Palette::accent.withAlpha (0.0f), 0.0f, 0.0f, Palette::accent.withAlpha (0.0f), w, 0.0f, false);
        gradient.addColour (0.08, Palette::accent.withAlpha (alpha));
        gradient.addColour (0.80, Palette::accent.withAlpha (alpha));
        return gradient;
    };

    g.setGradientFill (line (0.9f));
    g.fillRect (1.0f, 1.0f, w - 2.0f, 1.0f);
    g.setGradientFill (line (0.22f));   // a soft glow just below it
    g.fillRect (1.0f, 2.0f, w - 2.0f, 1.0f);
    return image;
}

void paintLed (juce::Graphics& g, juce::Rectangle<float> cell, bool lit)
{
    const auto body = cell.withSizeKeepingCentre (14.0f, 7.0f);

    if (lit)
    {
        g.setColour (ledRedLit.withAlpha (0.28f));   // glow on the panel
        g.fillRoundedRectangle (body.expanded (2.5f, 2.0f), 4.0f);
    }

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (body.expanded (1.0f), 2.5f);
    verticalGradient (g, lit ? ledRedLit : ledRedDark.brighter (0.3f), body.getY(),
                      lit ? ledRedLit.darker (0.35f) : ledRedDark, body.getBottom());
    g.fillRoundedRectangle (body, 2.0f);

    // The lens's highlight; a lit LED has a hot core.
    g.setColour (lit ? ledRedCore.withAlpha (0.85f) : juce::Colours::white.withAlpha (0.12f));
    g.fillRoundedRectangle (body.reduced (2.5f, 1.0f).withHeight (2.0f), 1.0f);
}

juce::Image paintSwitchLed()
{
    auto image = blank (ControlArt::switchLed);
    juce::Graphics g (image);
    const float half = (float) image.getWidth() / 2.0f, h = (float) image.getHeight();
    paintLed (g, { 0.0f, 0.0f, half, h }, false);
    paintLed (g, { half, 0.0f, half, h }, true);
    return image;
}

// A bevelled bezel; the wave picture covers everything inside 2 px.
juce::Image paintShapeFrame()
{
    auto image = blank (ControlArt::shapeFrame);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();

    verticalGradient (g, juce::Colour (0xff5b626d), 0.0f, juce::Colour (0xff1c1f24), area.getHeight());
    g.fillRoundedRectangle (area, 2.5f);
    g.setColour (juce::Colours::black);
    g.fillRect (area.reduced (1.5f));
    return image;
}

// The grid behind the envelope. In the graph this lands at (4, 5), so the
// envelope's baseline (y 70 of the graph) is row 65 here and its peak (16) row 11;
// the shape starts at column 12.
juce::Image paintEnvelBackground()
{
    auto image = blank (ControlArt::envelBackground);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();

    verticalGradient (g, juce::Colour (0xff15171b), 0.0f, juce::Colour (0xff0c0d10), area.getHeight());
    g.fillRoundedRectangle (area, 4.0f);

    g.setColour (juce::Colours::white.withAlpha (0.06f));
    for (float x = 12.0f; x < area.getWidth() - 4.0f; x += 18.2f)
        g.fillRect (x, 6.0f, 1.0f, 60.0f);
    for (float y = 11.0f; y < 66.0f; y += 13.5f)
        g.fillRect (6.0f, y, area.getWidth() - 12.0f, 1.0f);

    g.setColour (Palette::accent.withAlpha (0.35f));   // the baseline
    g.fillRect (6.0f, 65.0f, area.getWidth() - 12.0f, 1.0f);

    g.setColour (juce::Colour (0xff2e333b));
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
    return image;
}

// Glass over the graph: drawn at 20 % opacity, so painted at full strength.
juce::Image paintEnvelOverlay()
{
    auto image = blank (ControlArt::envelOverlay);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();

    juce::ColourGradient sheen (juce::Colours::white, 0.0f, 0.0f, juce::Colours::white.withAlpha (0.0f), 0.0f,
                                area.getHeight() * 0.55f, false);
    g.setGradientFill (sheen);
    g.fillRoundedRectangle (area.withHeight (area.getHeight() * 0.55f), 4.0f);
    return image;
}

ArtworkRegistry::Registrar registered (const ControlArt::Picture& picture, juce::Image (*paint)())
{
    return { picture.name, picture.width, picture.height, paint };
}

const auto listBody = registered (ControlArt::listBody, paintListBody);
const auto listCap = registered (ControlArt::listCap, paintListCap);
const auto listAccent = registered (ControlArt::listAccent, paintListAccent);
const auto switchLed = registered (ControlArt::switchLed, paintSwitchLed);
const auto shapeFrame = registered (ControlArt::shapeFrame, paintShapeFrame);
const auto envelBackground = registered (ControlArt::envelBackground, paintEnvelBackground);
const auto envelOverlay = registered (ControlArt::envelOverlay, paintEnvelOverlay);
}
