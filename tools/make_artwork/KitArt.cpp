/*
 * Paints the widget kit's bitmaps and hands each painter, with its KitArt name and size, to an
 * ArtworkRegistry::Registrar at namespace scope. Every painter makes a canvas of its KitArt size,
 * draws with juce::Graphics and returns the image. The local verticalGradient and drawLamp helpers
 * are shared between painters. Some images hold more than one state: the switch LED puts its two
 * frames side by side, while the button face and the window strip stack theirs one above the
 * other.
 */
#include "ArtworkPainters.h"
#include "ArtworkRegistry.h"
#include "../../editor/widgets/KitArtNames.h"

// The widget kit's images: LEDs, check boxes, button face, scroll bars,
// window strip and the lit LCD. Dark panels, cyan light as the knobs' arcs.
namespace
{
using ArtworkPainters::makeCanvas;
using ArtworkPainters::Palette::accent;
using ArtworkPainters::Palette::accentCore;

// Both gradient points sit at x 0, so the colour changes only with y, running from the area's top
// edge to its bottom edge.
void verticalGradient (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillRect (area);
}

// A small round-cornered lamp: a dark bezel, the lens, a glint; lit lenses glow.
void drawLamp (juce::Graphics& g, juce::Rectangle<float> lens, bool lit)
{
    // The bezel is the lens grown by 1 px on each side and is painted first, so the lens covers
    // its middle and leaves a one-pixel dark rim.
    g.setColour (juce::Colour (0xff050607));
    g.fillRoundedRectangle (lens.expanded (1.0f), 2.5f);

    if (lit)
    {
        // The final true makes this gradient radial: the core colour sits at the lens centre and
        // fades to the darkened accent at the lens corner.
        g.setGradientFill (juce::ColourGradient (accentCore, lens.getCentreX(), lens.getCentreY(),
                                                 accent.darker (0.3f), lens.getRight(), lens.getBottom(), true));
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a434a), lens.getX(), lens.getY(),
                                                 juce::Colour (0xff161a1e), lens.getX(), lens.getBottom(), false));
    }

    g.fillRoundedRectangle (lens, 2.0f);
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.55f : 0.18f));
    // The glint is a 1.4 px bar inset 1.5 px from each side; for the 13 px lens of the button LED
    // it is 10 px wide, starting at x 2.5.
    g.fillRoundedRectangle (lens.getX() + 1.5f, lens.getY() + 0.8f, lens.getWidth() - 3.0f, 1.4f, 0.7f);
}

juce::Image paintButtonLed()
{
    auto image = makeCanvas (KitArt::buttonLedSize.width, KitArt::buttonLedSize.height, true);
    juce::Graphics g (image);
    drawLamp (g, { 1.0f, 2.0f, 13.0f, 7.0f }, false);   // columns 0..14 are read
    return image;
}

// Unlit LED in columns 0..12, lit LED in columns 15..27: the lit frame is
// read from x 15, so both frames show the LED at the same place.
juce::Image paintSwitchLed()
{
    auto image = makeCanvas (KitArt::switchLedSize.width, KitArt::switchLedSize.height, true);
    juce::Graphics g (image);
    // The unlit lens starts at x 1 and the lit one at x 16, 15 px further right, which matches the
    // 15 px offset at which the lit frame is read.
    drawLamp (g, { 1.0f, 1.0f, 11.0f, 7.0f }, false);
    drawLamp (g, { 16.0f, 1.0f, 11.0f, 7.0f }, true);
    return image;
}

// Only ticked draws the tick; pressed changes only the box's top colour and its rim colour.
enum class CheckLook { unticked, ticked, pressed };

juce::Image paintCheckBox (CheckLook look)
{
    auto image = makeCanvas (KitArt::checkSize.width, KitArt::checkSize.height, true);
    juce::Graphics g (image);
    // The half-pixel origin centres the 1 px rim on pixel edges, so the stroke fills whole columns
    // and rows instead of blurring across two.
    const juce::Rectangle<float> box { 4.5f, 0.5f, 10.0f, 10.0f };

    g.setGradientFill (juce::ColourGradient (juce::Colour (look == CheckLook::pressed ? 0xff0b0d10 : 0xff14181c),
                                             0.0f, box.getY(), juce::Colour (0xff262c33), 0.0f, box.getBottom(), false));
    g.fillRoundedRectangle (box, 2.0f);
    g.setColour (juce::Colour (look == CheckLook::pressed ? 0xff2fd4ee : 0xff7a848e));
    g.drawRoundedRectangle (box, 2.0f, 1.0f);

    if (look == CheckLook::ticked)
    {
        juce::Path tick;
        // The tick is a short stroke down and to the right, then a long stroke up; every point
        // lies inside the box, which spans x 4.5 to 14.5 and y 0.5 to 10.5.
        tick.startNewSubPath (6.8f, 5.6f);
        tick.lineTo (8.9f, 7.8f);
        tick.lineTo (12.6f, 2.8f);
        g.setColour (accent);
        g.strokePath (tick, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    return image;
}

// The upper 9 rows are the face (stretched to 18 px by the button); the lower
// half is the same face held down.
juce::Image paintQmButFace()
{
    const int w = KitArt::qmButFaceSize.width;
    auto image = makeCanvas (w, KitArt::qmButFaceSize.height, false);
    juce::Graphics g (image);

    // Each call paints one 9-row band from top: a gradient body with a lit first row and a shaded
    // last row (top + 8), then cap columns on both sides.
    const auto face = [&] (float top, juce::Colour light, juce::Colour dark) {
        verticalGradient (g, { 0.0f, top, (float) w, 9.0f }, light, dark);
        g.setColour (juce::Colours::white.withAlpha (0.45f));
        g.fillRect (2.0f, top, (float) w - 4.0f, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRect (2.0f, top + 8.0f, (float) w - 4.0f, 1.0f);
        // Caps: a dark outer column and a lit inner one on each side.
        g.setColour (juce::Colour (0xff2a2c30));
        g.fillRect (0.0f, top, 1.0f, 9.0f);
        g.fillRect ((float) w - 1.0f, top, 1.0f, 9.0f);
        g.setColour (light.brighter (0.1f));
        g.fillRect (1.0f, top, 1.0f, 9.0f);
        g.setColour (dark.darker (0.2f));
        g.fillRect ((float) w - 2.0f, top, 1.0f, 9.0f);
    };

    face (0.0f, juce::Colour (0xffc9c7cc), juce::Colour (0xff9c9a9f));
    // The second band starts at row 9 and uses darker colours; this is the held-down face.
    face (9.0f, juce::Colour (0xff8d8b90), juce::Colour (0xff727075));
    return image;
}

juce::Image paintScrollBar()
{
    auto image = makeCanvas (KitArt::scrollBarSize.width, KitArt::scrollBarSize.height, false);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();
    // The gradient covers only 14 rows, and rows 13 to 15 are then painted solid dark, which hides
    // its last row.
    verticalGradient (g, area.withHeight (14.0f), juce::Colour (0xff59616b), juce::Colour (0xff22272c));
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.fillRect (0.0f, 0.0f, area.getWidth(), 1.0f);
    g.setColour (juce::Colour (0xff101215));
    g.fillRect (0.0f, 13.0f, area.getWidth(), 3.0f);
    return image;
}

// The window strip's three glyphs (minimise, full screen, close) centred in
// their zones 0..19, 20..36 and 37..53, in one colour.
void drawStripGlyphs (juce::Graphics& g, float top, juce::Colour colour, juce::Colour closeColour)
{
    // Every glyph is placed relative to mid, 7 rows below top, so the same code draws the rest row
    // and the lit row. Full screen is an outlined box whose thicker top bar is a 2.2 px fill.
    const float mid = top + 7.0f;
    g.setColour (colour);
    g.fillRect (5.0f, mid + 2.0f, 9.0f, 1.6f);
    g.drawRect (juce::Rectangle<float> (23.5f, mid - 4.0f, 9.0f, 8.0f), 1.3f);
    g.fillRect (23.5f, mid - 4.0f, 9.0f, 2.2f);

    juce::Path cross;
    cross.startNewSubPath (41.5f, mid - 3.5f);
    cross.lineTo (49.5f, mid + 4.5f);
    cross.startNewSubPath (49.5f, mid - 3.5f);
    cross.lineTo (41.5f, mid + 4.5f);
    // The cross takes its own colour so that the lit row can draw it white on its red plate.
    g.setColour (closeColour);
    g.strokePath (cross, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

// Rows 0..14: the strip at rest, glyphs on clear ground. Row 15 is empty.
// Rows 16..29: each zone lit, a soft plate behind a bright glyph.
juce::Image paintWindowStrip()
{
    auto image = makeCanvas (KitArt::windowStripSize.width, KitArt::windowStripSize.height, true);
    juce::Graphics g (image);
    const juce::Colour rest { 0xff8c939c };
    drawStripGlyphs (g, 0.0f, rest, rest);

    const float litTop = 16.0f;
    // The plates span x 1 to 19, 21 to 35 and 38 to 53, so each sits inside its zone with a gap
    // between neighbours.
    const struct { float x, w; juce::Colour plate; } zones[] {
        { 1.0f, 18.0f, juce::Colour (0xff2a3138) },
        { 21.0f, 14.0f, juce::Colour (0xff2a3138) },
        { 38.0f, 15.0f, juce::Colour (0xff7a1e22) },
    };

    for (const auto& zone : zones)
    {
        g.setColour (zone.plate);
        g.fillRoundedRectangle (zone.x, litTop, zone.w, 14.0f, 2.5f);
    }

    // With top 16 the glyphs centre on row 23, the middle of plates that run from 16 to 30.
    drawStripGlyphs (g, litTop, accentCore, juce::Colours::white);
    return image;
}

// A lit display behind glass: a dark bezel, the blue-green glow of the
// panel brightest at its top, a faint reflection across the upper third.
juce::Image paintLcdDisplay()
{
    const int w = KitArt::lcdDisplaySize.width, h = KitArt::lcdDisplaySize.height;
    auto image = makeCanvas (w, h, false);
    juce::Graphics g (image);
    const auto all = image.getBounds().toFloat();

    // The whole image is bezel; the glass is inset 3 px, and a black ring 1 px wider is painted
    // behind it.
    verticalGradient (g, all, juce::Colour (0xff2b3036), juce::Colour (0xff0d0f12));
    const auto glass = all.reduced (3.0f);
    g.setColour (juce::Colour (0xff020304));
    g.fillRoundedRectangle (glass.expanded (1.0f), 5.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff12404c), glass.getX(), glass.getY(),
                                             juce::Colour (0xff061a21), glass.getX(), glass.getBottom(), false));
    g.fillRoundedRectangle (glass, 4.0f);

    // This glow is radial: it is centred 6 px below the glass top and its alpha falls to zero at
    // the glass bottom.
    juce::ColourGradient glow (accent.withAlpha (0.16f), glass.getCentreX(), glass.getY() + 6.0f,
                               accent.withAlpha (0.0f), glass.getCentreX(), glass.getBottom(), true);
    g.setGradientFill (glow);
    g.fillRoundedRectangle (glass, 4.0f);

    // The reflection gradient and its fill both end 18 px below the glass top.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.09f), 0.0f, glass.getY(),
                                             juce::Colours::white.withAlpha (0.0f), 0.0f, glass.getY() + 18.0f, false));
    g.fillRoundedRectangle (glass.withHeight (18.0f), 4.0f);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (glass, 4.0f, 1.2f);
    return image;
}

// A rounded thumb lit from the left, with three grip lines; drawn at 80 %
// and stretched sideways by the grid, so it varies smoothly across.
juce::Image paintGridThumb()
{
    const int w = KitArt::gridThumbSize.width, h = KitArt::gridThumbSize.height;
    auto image = makeCanvas (w, h, true);
    juce::Graphics g (image);
    // The half-pixel vertical inset puts the 1 px outline on whole rows at the top and bottom
    // edges.
    const auto body = image.getBounds().toFloat().reduced (1.0f, 0.5f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffa9b3bd), body.getX(), 0.0f,
                                             juce::Colour (0xff5d6670), body.getRight(), 0.0f, false));
    g.fillRoundedRectangle (body, 3.0f);
    g.setColour (juce::Colour (0xff1a1d21));
    g.drawRoundedRectangle (body, 3.0f, 1.0f);

    g.setColour (juce::Colour (0xff2e3338));

    // The grip lines sit at h / 2 - 3, h / 2 and h / 2 + 3, each moved up half a pixel; for a
    // height of 12 their tops are 2.5, 5.5 and 8.5.
    for (int line = -1; line <= 1; ++line)
        g.fillRect (3.0f, (float) h / 2.0f + 3.0f * (float) line - 0.5f, (float) w - 6.0f, 1.0f);

    return image;
}

using ArtworkRegistry::Registrar;

const Registrar buttonLed { KitArt::buttonLed, KitArt::buttonLedSize.width, KitArt::buttonLedSize.height, paintButtonLed };
const Registrar switchLed { KitArt::switchLed, KitArt::switchLedSize.width, KitArt::switchLedSize.height, paintSwitchLed };
// All three check-box images come from paintCheckBox; each capture-less lambda fixes one CheckLook
// so it can be passed where a plain painter is expected.
const Registrar checkTicked { KitArt::checkTicked, KitArt::checkSize.width, KitArt::checkSize.height,
                              [] { return paintCheckBox (CheckLook::ticked); } };
const Registrar checkUnticked { KitArt::checkUnticked, KitArt::checkSize.width, KitArt::checkSize.height,
                                [] { return paintCheckBox (CheckLook::unticked); } };
const Registrar checkPressed { KitArt::checkPressed, KitArt::checkSize.width, KitArt::checkSize.height,
                               [] { return paintCheckBox (CheckLook::pressed); } };
const Registrar qmButFace { KitArt::qmButFace, KitArt::qmButFaceSize.width, KitArt::qmButFaceSize.height, paintQmButFace };
const Registrar scrollBar { KitArt::scrollBar, KitArt::scrollBarSize.width, KitArt::scrollBarSize.height, paintScrollBar };
const Registrar windowStrip { KitArt::windowStrip, KitArt::windowStripSize.width, KitArt::windowStripSize.height,
                              paintWindowStrip };
const Registrar lcdDisplay { KitArt::lcdDisplay, KitArt::lcdDisplaySize.width, KitArt::lcdDisplaySize.height,
                             paintLcdDisplay };
const Registrar gridThumb { KitArt::gridThumb, KitArt::gridThumbSize.width, KitArt::gridThumbSize.height, paintGridThumb };
}
