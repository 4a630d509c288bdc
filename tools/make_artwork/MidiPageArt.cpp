#include "ArtworkPainters.h"
#include "ArtworkRegistry.h"
#include "../../mainwindow/overlays/MidiPageArt.h"

// The MIDI pages' own images: the global settings page's knob strip (the
// editor's knob look, a little smaller) and its close mark.
namespace
{
using ArtworkPainters::makeCanvas;
namespace Palette = ArtworkPainters::Palette;

// The control draws a frame from x = width / 2 - 15 at 50 / 56 of its size,
// so a knob centred 16.8 px into the frame lands on a 64-px control's centre.
constexpr float knobCentreX = 16.8f, knobCentreY = 19.0f, knobScale = 0.88f;

juce::Image paintGlobalKnobStrip()
{
    auto strip = makeCanvas (MidiPageArt::knobStrip.width, MidiPageArt::knobStrip.height, true);
    juce::Graphics g (strip);

    for (int frame = 0; frame < MidiPageArt::knobFrames; ++frame)
    {
        const float cx = (float) (frame * MidiPageArt::knobFrameStep) + knobCentreX;
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (frame * MidiPageArt::knobFrameStep, 0, MidiPageArt::knobFrameSize, MidiPageArt::knobFrameSize);
        g.addTransform (juce::AffineTransform::scale (knobScale, knobScale, cx, knobCentreY));
        ArtworkPainters::paintKnobFrame (g, cx, knobCentreY, (float) frame / (float) (MidiPageArt::knobFrames - 1));
    }

    return strip;
}

// A dark round button with a light cross, edged in the pages' blue.
juce::Image paintCloseMark()
{
    auto image = makeCanvas (MidiPageArt::closeMark.width, MidiPageArt::closeMark.height, true);
    juce::Graphics g (image);
    const auto disc = image.getBounds().toFloat().reduced (1.5f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a3c48), disc.getCentreX(), disc.getY(),
                                             juce::Colour (0xff0b1116), disc.getCentreX(), disc.getBottom(), false));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xff457089));
    g.drawEllipse (disc, 2.5f);

    juce::Path cross;
    const auto c = disc.getCentre();
    constexpr float arm = 6.5f;
    cross.startNewSubPath (c.x - arm, c.y - arm);
    cross.lineTo (c.x + arm, c.y + arm);
    cross.startNewSubPath (c.x + arm, c.y - arm);
    cross.lineTo (c.x - arm, c.y + arm);
    g.setColour (Palette::accentCore);
    g.strokePath (cross, juce::PathStrokeType (3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

using ArtworkRegistry::Registrar;

const Registrar knobStrip { MidiPageArt::knobStrip.name, MidiPageArt::knobStrip.width, MidiPageArt::knobStrip.height,
                            paintGlobalKnobStrip };
const Registrar closeMark { MidiPageArt::closeMark.name, MidiPageArt::closeMark.width, MidiPageArt::closeMark.height,
                            paintCloseMark };
}
