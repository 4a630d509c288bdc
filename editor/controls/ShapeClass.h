#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small picture of an oscillator's wave shape beside its controls, bent
// by the shape modulation. Its owner feeds it shape and modulation; it does
// not react to the mouse. The wave is drawn once per change into a 32 x 17
// picture, so painting only scales two images. Message thread only.
class ShapeClass : public juce::Component
{
public:
    static constexpr int iconWidth = 36, iconHeight = 21;
    static constexpr int pictureWidth = 32, pictureHeight = 17;
    static constexpr int highestShape = 19;

    explicit ShapeClass (int y);
    ~ShapeClass() override;

    // Stores the shape only; the picture follows at the next setShapeMod.
    void setShape (int newShape);

    // Stores the modulation (0..127), redraws the picture and repaints.
    void setShapeMod (int modulation);

    // Places the icon at (214, y) times `scale`, 36 x 21 times `scale`.
    void setScale (float newScale);

    // Draws the wave of the shape and modulation into the picture.
    void redraw();

    void paint (juce::Graphics& g) override;

    const juce::Image& getPicture() const noexcept { return picture; }
    int getShape() const noexcept { return shape; }
    int getShapeMod() const noexcept { return shapeMod; }

private:
    void drawSawtooth (juce::Graphics& g) const;
    void drawPulse (juce::Graphics& g) const;
    void drawTriangle (juce::Graphics& g) const;
    void drawDottedWave (juce::Graphics& g) const;
    void drawNoiseBlock (juce::Graphics& g) const;

    int shapeMod = 0;
    int shape = 0;
    juce::Image background;
    float scale = 1.0f;
    int x = 214, y;
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeClass)
};
