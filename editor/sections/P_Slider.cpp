/*
 * One touch strip that keeps no value of its own: it reads and writes its slider's position and
 * the pressure both strips share in the model. User drags go through setPosition, which tells the
 * model's cable listeners what changed before storing it; values coming back go through
 * showPosition, which only stores and repaints. Paint lights squares in two columns from those
 * model values.
 */
#include "P_Slider.h"

#include "MidiCntrState.h"
#include "SectionArt.h"
#include "SectionTable.h"
#include "WidgetArt.h"

namespace
{
namespace TS = SectionTable::TouchSlider;

const juce::Colour positionColour { 0xff800000 };
const juce::Colour pressureColour { 0xffa3a3a3 };
constexpr int unplacedSize = 20;
}

P_Slider::P_Slider (MidiCntrState* m, int number)
    : model (m), sliderNumber (number), strip (WidgetArt::get (SectionArt::sliderStrip.name))
{
    jassert (model != nullptr && (number == 1 || number == 2));
    setSize (unplacedSize, unplacedSize);
}

P_Slider::~P_Slider() = default;

std::atomic<int>& P_Slider::positionField() const noexcept
{
    return sliderNumber == 1 ? model->slider1 : model->slider2;
}

std::atomic<int>& P_Slider::latchField() const noexcept
{
    return sliderNumber == 1 ? model->sliderLatch1 : model->sliderLatch2;
}

int P_Slider::positionIndex() const noexcept
{
    return sliderNumber == 1 ? MidiCntrState::slider1Index : MidiCntrState::slider2Index;
}

void P_Slider::setPosition (int position, int pressure)
{
    auto& shownPosition = positionField();

    // Nothing is sent or repainted when both values already match the model.
    if (position == shownPosition && pressure == model->sliderPress)
        return;

    // Listeners are told before the new values are stored, and only for the values that differ.
    if (position != shownPosition)
        model->notifyCableListeners (positionIndex(), position, false);

    if (pressure != model->sliderPress)
        model->notifyCableListeners (MidiCntrState::sliderPressIndex, pressure, false);

    shownPosition = position;
    model->sliderPress = pressure;
    repaint();
}

void P_Slider::showPosition (int position, int pressure)
{
    auto& shownPosition = positionField();

    if (position == shownPosition && pressure == model->sliderPress)
        return;

    shownPosition = position;
    model->sliderPress = pressure;
    repaint();
}

void P_Slider::followPressure()
{
    if (model->sliderPress != pressureDrawn)
        repaint();
}

void P_Slider::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // Pixels are unscaled first; at scale 1 a drag at y 27 gives position 100, at x 50 pressure 14
    // (50 less the 36 px strip), each clamped to 0..127.
    const int position = TS::top - (int) ((float) p.y / scale);
    const int pressure = (int) ((float) p.x / scale) - TS::stripWidth;
    setPosition (juce::jlimit (0, 127, position), juce::jlimit (0, 127, pressure));
}

void P_Slider::mouseUp (const juce::MouseEvent&)
{
    // A latch below 1 is off: release sends position and pressure back to 0.
    if (latchField() < 1)
        setPosition (0, 0);
}

int P_Slider::litSquares (int value) noexcept
{
    int lit = 0;

    // Thresholds are strict: 0 lights none, 12 lights one, 13 lights two, 127 all nine.
    while (lit < TS::numSquares && value > TS::threshold[lit])
        ++lit;

    return lit;
}

void P_Slider::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.drawImage (strip, 0, 0, (int) (TS::stripWidth * scale), (int) (TS::stripHeight * scale),
                 0, 0, strip.getWidth(), strip.getHeight());

    paintColumn (g, TS::positionColumnX, positionField(), positionColour);
    // Remembering the pressure painted lets followPressure skip a repaint when it has not changed.
    pressureDrawn = model->sliderPress;
    paintColumn (g, TS::pressureColumnX, pressureDrawn, pressureColour);
}

void P_Slider::paintColumn (juce::Graphics& g, int x, int value, juce::Colour colour) const
{
    // Whole pixels, so the squares stay crisp at every scale.
    g.setColour (colour);
    // At scale 0.75 each 8 px square is 6 px.
    const int size = (int) ((float) TS::squareSize * scale);

    // Squares are drawn from the highest lit one down to the bottom one.
    for (int k = litSquares (value); --k >= 0;)
        g.fillRect ((int) ((float) x * scale), (int) ((float) TS::squareY[k] * scale), size, size);
}
