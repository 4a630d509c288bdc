#include "WheelCnt.h"
#include "MIDI_PORTS_Control.h"
#include "MidiCntrState.h"
#include "WidgetArt.h"

WheelCnt::WheelCnt (MidiCntrState* m, int start, bool isPitchWheel)
    : model (m), pitchWheel (isPitchWheel)
{
    const auto strip = WidgetArt::get ("kbd_wheel");

    for (int k = 0; k < numFrames; ++k)
        frames[(size_t) k] = strip.getClippedImage ({ frameStep * k, 0, frameWidth, stripHeight });

    value = (float) juce::jlimit ((int) minimum, (int) maximum, start);
    frame = frameOf ((int) value);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

WheelCnt::~WheelCnt() = default;

int WheelCnt::frameOf (int v)
{
    // 34/127 in whole numbers: 64 shows picture 17, and 127 the top picture
    // 34, which a product with the rounded factor 0.2677165 misses by a hair.
    return v * (numFrames - 1) / 127;
}

void WheelCnt::setValue (int v, bool send)
{
    v = juce::jlimit ((int) minimum, (int) maximum, v);

    if ((float) v == value)
        return;

    value = (float) v;
    frame = frameOf (v);

    if (send && model != nullptr)
    {
        const int channel = model->midiChannel.load();

        if (pitchWheel)
        {
            if (model->ports != nullptr)
                model->ports->sendPitchBend (channel, v * bendPerStep);
        }
        else
        {
            model->notifyHostController (modWheelHostIndex, v, false);

            if (model->ports != nullptr)
                model->ports->sendController (channel, modWheelController, v);
        }
    }

    repaint();
}

void WheelCnt::mouseDown (const juce::MouseEvent& e)
{
    dragStartY = e.getPosition().y;
    dragStartValue = (int) value;
}

void WheelCnt::mouseDrag (const juce::MouseEvent& e)
{
    // One step per pixel whatever the scale; upwards raises the value.
    const int v = dragStartValue - e.getPosition().y + dragStartY;

    if ((float) v != value)
        setValue (v, true);
}

void WheelCnt::mouseUp (const juce::MouseEvent&)
{
    if (pitchWheel)
        setValue (pitchWheelCentre, true);
}

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0.0f)
        setValue ((int) (value + 1.0f), true);
    else if (wheel.deltaY < 0.0f)
        setValue ((int) (value - 1.0f), true);
}

void WheelCnt::paint (juce::Graphics& g)
{
    // Every picture maps 55 x 200 source pixels onto the wheel, the clipped
    // last one included, so all frames share one scale.
    const auto& picture = frames[(size_t) juce::jlimit (0, numFrames - 1, frame)];
    const auto width = (float) (int) (31.0f * scale), height = (float) (int) (112.0f * scale);
    g.setColour (juce::Colours::black);
    g.drawImageTransformed (picture, juce::AffineTransform::scale (width / (float) frameWidth,
                                                                   height / (float) stripHeight));
}
