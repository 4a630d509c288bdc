/*
 * Shows a small picture of an oscillator shape inside a frame image, redrawn into an offscreen
 * image when the shape modulation changes. setShape only stores the shape, and the picture changes
 * on the next setShapeMod, so the shape must be set first. Shape 0 is a flat line, 1 a sawtooth, 2
 * a pulse, 3 a triangle, 4..16 one shared dotted wave and 17..highestShape a noise block. Any
 * other number leaves the picture black.
 */
#include "ShapeClass.h"

#include "ControlArt.h"
#include "WidgetArt.h"

namespace
{
const juce::Colour waveColour { 0xffe1e1e1 };
constexpr float lineThickness = 2.0f;

// Heights of the one wave all the sampled shapes (Sine .. Meh) share.
constexpr int dottedWaveHeights[ShapeClass::pictureWidth] {
    9, 8, 7, 7, 8, 8, 9, 9, 8, 7, 6, 5, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 12, 11, 10, 9, 9, 10, 10, 11, 11, 10
};

void line (juce::Graphics& g, float x1, float y1, float x2, float y2)
{
    g.drawLine (x1, y1, x2, y2, lineThickness);
}
}

ShapeClass::ShapeClass (int top)
    : background (WidgetArt::get (ControlArt::shapeFrame.name)),
      y (top),
      picture (juce::Image::ARGB, pictureWidth, pictureHeight, false)
{
    // Black from the start, so the icon shows an empty picture until the first setShapeMod.
    picture.clear (picture.getBounds(), juce::Colours::black);
    setSize (iconWidth, iconHeight);
}

ShapeClass::~ShapeClass() = default;

void ShapeClass::setShape (int newShape)
{
    shape = newShape;
}

void ShapeClass::setShapeMod (int modulation)
{
    shapeMod = modulation;
    redraw();
    repaint();
}

void ShapeClass::setScale (float newScale)
{
    scale = newScale;
    // Position and size are the unscaled numbers times scale, truncated.
    setBounds ((int) ((float) x * scale), (int) ((float) y * scale),
               (int) ((float) iconWidth * scale), (int) ((float) iconHeight * scale));
}

void ShapeClass::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.drawImage (background, 0, 0, (int) ((float) iconWidth * scale), (int) ((float) iconHeight * scale),
                 0, 0, background.getWidth(), background.getHeight());
    g.drawImage (picture, 2, 2, (int) ((float) pictureWidth * scale), (int) ((float) pictureHeight * scale),
                 0, 0, pictureWidth, pictureHeight);
}

//==============================================================================
void ShapeClass::redraw()
{
    picture.clear (picture.getBounds(), juce::Colours::black);
    juce::Graphics g (picture);
    g.setColour (waveColour);

    if (shape == 0)
        line (g, 0.0f, 8.0f, 32.0f, 8.0f);
    else if (shape == 1)
        drawSawtooth (g);
    else if (shape == 2)
        drawPulse (g);
    else if (shape == 3)
        drawTriangle (g);
    else if (shape >= 4 && shape <= 16)
        drawDottedWave (g);
    else if (shape >= 17 && shape <= highestShape)
        drawNoiseBlock (g);
}

// Two ramps whose reset point moves right with the modulation.
void ShapeClass::drawSawtooth (juce::Graphics& g) const
{
    // The reset point moves 1/8 unit per step, so 64 puts it at x 8. At 0 the first ramp collapses
    // to a vertical line at x 0.
    const float c = (float) shapeMod * 0.125f;
    line (g, 0.0f, 17.0f, c, 0.0f);
    line (g, c, 0.0f, c, 17.0f);
    line (g, c, 17.0f, 32.0f, 0.0f);
    line (g, 32.0f, 0.0f, 32.0f, 17.0f);
}

// The high part widens with the modulation.
void ShapeClass::drawPulse (juce::Graphics& g) const
{
    // 127 × 0.2519685 ≈ 32, so the high part runs from nothing at 0 to the whole width at 127.
    const float b = (float) shapeMod * 0.2519685f;
    line (g, 0.0f, 0.0f, 0.0f, 8.0f);
    line (g, 0.0f, 0.0f, b, 0.0f);
    line (g, b, 0.0f, b, 17.0f);
    line (g, b, 17.0f, 32.0f, 17.0f);
    line (g, 32.0f, 8.0f, 32.0f, 17.0f);
}

void ShapeClass::drawTriangle (juce::Graphics& g) const
{
    const float b = (float) shapeMod * 0.2519685f;
    const float h = b * 0.5f;
    // d is the truncated middle of what remains right of b. At 64, b ≈ 16.13, the peak is at 8.06
    // and the trough at 24. At 0 the positive half disappears and the trough sits at 16.
    const float d = (float) (int) ((32.0f - b) * 0.5f + b);
    line (g, 0.0f, 8.0f, h, 0.0f);
    line (g, h, 0.0f, b, 8.0f);
    line (g, b, 8.0f, d, 17.0f);
    line (g, d, 17.0f, 32.0f, 8.0f);
}

// The first half rises and the second sinks as the modulation grows.
void ShapeClass::drawDottedWave (juce::Graphics& g) const
{
    // k reaches only 1.27 at 127.
    const double k = (double) shapeMod * 0.01;

    for (int column = 0; column < pictureWidth; ++column)
    {
        const double height = (double) dottedWaveHeights[column];
        // Truncation moves the halves unevenly: for a height of 9, any k above 0 lifts the first
        // half to 8, while the second half drops to 10 only once k reaches 1, at a modulation of
        // 100.
        const int top = (int) (column < pictureWidth / 2 ? height - k : height + k);
        // Each column is a dot two pixels tall.
        g.fillRect (column, top, 1, 1);
        g.fillRect (column, top + 1, 1, 1);
    }
}

// The noises: a block whose top tilts one way, levels, and tilts the other.
void ShapeClass::drawNoiseBlock (juce::Graphics& g) const
{
    const float m = (float) shapeMod;
    // The top edge's y values are both 9 at 0, 5 and 13 at 64, level again at 9 at 96, and 12.875
    // and 5.125 at 127, so the slope reverses.
    const float left = shapeMod <= 64 ? 9.0f - m * 0.0625f : 5.0f + (m - 64.0f) * 0.125f;
    const float right = shapeMod <= 64 ? 9.0f + m * 0.0625f : 13.0f - (m - 64.0f) * 0.125f;

    juce::Path block;
    block.startNewSubPath (0.0f, 16.0f);
    block.lineTo (0.0f, left);
    block.lineTo (31.0f, right);
    block.lineTo (31.0f, 16.0f);
    block.closeSubPath();
    g.fillPath (block);
}
