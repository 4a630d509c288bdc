#include "OctaveKeyClass.h"
#include "MidiCntrState.h"
#include "WidgetArt.h"

namespace
{
// Note of each white key of an octave, less its index (C D E F G A B).
constexpr int whiteKeyNoteOffset[7] { 0, 1, 2, 2, 3, 4, 5 };

// Unscaled x of each note of an octave on the miniature keyboard.
constexpr int noteOffsetInOctave[12] { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };

const juce::Colour shade { 0x66000000 };
}

OctaveKeyClass::OctaveKeyClass (MidiCntrState* m) : model (m)
{
    strip = WidgetArt::get ("kbd_octave_strip");
    setOpaque (true);
    setSize (stripWidth, stripHeight);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

OctaveKeyClass::~OctaveKeyClass() = default;

void OctaveKeyClass::setOctaveStart (int note)
{
    if (note < 12)
        octaveStart = 0;
    else if (note < highestStart)
        octaveStart = note - note % 12;
    else
        octaveStart = highestStart;

    repaint();
}

int OctaveKeyClass::noteAtX (float x)
{
    const float a = x / whiteKeyWidth;
    const int octave = (int) (a / 7.0f);
    const int whiteKey = (int) (a - 7.0f * (float) octave);
    const int k = juce::isPositiveAndBelow (whiteKey, 7) ? whiteKeyNoteOffset[whiteKey] : 0;
    return (int) (a + (float) k) + 5 * octave;
}

int OctaveKeyClass::noteX (int note)
{
    // Notes are never negative here; keep the table index in range all the same.
    const int n = juce::jmax (0, note);
    return octaveWidth * (n / 12) + noteOffsetInOctave[n % 12];
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e) { pick (e); }
void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e) { pick (e); }

void OctaveKeyClass::pick (const juce::MouseEvent& e)
{
    const float x = e.position.x;

    if (x < 0.0f || x > (float) getWidth())
        return;

    const float p = x / scale - 25.0f * scale;
    setOctaveStart (noteAtX (p));

    if (model != nullptr)
        model->keyboardOctave = octaveStart / 12;
}

void OctaveKeyClass::paint (juce::Graphics& g)
{
    const int height = (int) (18.0f * scale);
    g.setColour (juce::Colours::black);
    g.drawImage (strip, 0, 0, (int) (269.0f * scale), height, 0, 0, stripWidth, stripHeight);

    // What lies outside the piano's 65 notes is darkened.
    g.setColour (shade);
    g.fillRect (juce::jmax (0, (int) ((float) noteX (octaveStart + window) * scale)), 0,
                juce::roundToInt (270.0f * scale), height);
    g.fillRect (0, 0, (int) ((float) noteX (octaveStart) * scale), height);
}
