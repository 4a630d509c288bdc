#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class MidiCntrState;

// One of the synthesizer's two touch sliders on the "SLIDERS" panel: a
// vertical strip whose height is the slider's position (top 127) and whose
// sideways drag beyond the strip is the pressure. Dragging sends "Slider 1" /
// "Slider 2" and "Slider Press" (controllers 14, 15 and 17); releasing goes
// back to 0 unless the slider's latch is on. It keeps no value of its own:
// it draws and compares the model's. It never broadcasts; the base is there
// for its panel to listen to it like its other displays. Message thread only.
class P_Slider : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    P_Slider (MidiCntrState* model, int sliderNumber);
    ~P_Slider() override;

    // A user move: sends what changed and shows it.
    void setPosition (int position, int pressure);

    // Shows values that came back, sending nothing.
    void showPosition (int position, int pressure);

    // Both strips draw the shared pressure: the one that did not move it
    // repaints here when it changed since its last paint.
    void followPressure();

    // Set by the panel, which also places the strip.
    float scale = 1.0f;

    int getSliderNumber() const noexcept { return sliderNumber; }

    // How many squares of a column a value lights (0..9).
    static int litSquares (int value) noexcept;

    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    std::atomic<int>& positionField() const noexcept;
    std::atomic<int>& latchField() const noexcept;
    int positionIndex() const noexcept;
    void paintColumn (juce::Graphics& g, int x, int value, juce::Colour colour) const;

    MidiCntrState* model;
    int sliderNumber;
    juce::Image strip;
    int pressureDrawn = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (P_Slider)
};
