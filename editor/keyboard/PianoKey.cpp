#include "PianoKey.h"
#include "MidiCntrState.h"

namespace
{
constexpr int positionVelocityBelow = 6;   // a keyboard velocity below this: velocity from the hit
constexpr int softest = 5, loudest = 127;
constexpr double depthToVelocity = 1.27;
constexpr double whiteKeyDeadZone = 52.0;  // hits above it on a white key are softest
}

PianoKey::PianoKey (MidiCntrState* m, int keyKind, int keyIndex)
    : model (m), kind (keyKind), index (keyIndex)
{
    setOpaque (true);
}

PianoKey::~PianoKey()
{
    // A key held while the piano goes away (the editor closed) ends its note.
    release();
    stopTimer();
}

int PianoKey::velocityAtDepth (int keyKind, double depth)
{
    if (depth > (double) whiteHeight)
        return -1;

    double d;

    if (keyKind == black)
    {
        d = depth <= (double) blackHeight ? depth : 127.0;
    }
    else
    {
        const double a = juce::jmax (0.0, depth - whiteKeyDeadZone);
        d = a <= 127.0 ? a : 254.0 - a;
    }

    return juce::jlimit (softest, loudest, (int) (d * depthToVelocity));
}

void PianoKey::press (int hitY)
{
    if (down || model == nullptr)
        return;

    int velocity = model->keyboardVelocity;

    // The depth is measured at full size, so a hit means the same at any scale.
    if (velocity < positionVelocityBelow)
    {
        velocity = velocityAtDepth (kind, (double) hitY / (double) scale);

        if (velocity < 0)
            return;
    }

    const int note = index + 12 * model->keyboardOctave;

    if (note > 127)
        return;

    soundingChannel = model->midiChannel.load();
    model->sendNoteOn (soundingChannel, note, velocity);
    soundingNote = note;
    down = true;
    startTimer (pressRepaintMs);
}

void PianoKey::release()
{
    if (! down)
        return;

    // The note the press started, on its channel, even when the octave or
    // the channel changed meanwhile.
    if (model != nullptr)
        model->sendNoteOff (soundingChannel, soundingNote);

    soundingNote = -1;
    down = false;
    startTimer (releaseRepaintMs);
}

void PianoKey::timerCallback()
{
    stopTimer();

    if (shownDown != down)
        repaint();
}

void PianoKey::paint (juce::Graphics& g)
{
    if (model != nullptr)
    {
        if (kind == black)
            model->artwork.drawBlackKey (g, scale, down);
        else
            model->artwork.drawWhiteKey (g, scale, down);
    }

    shownDown = down;
}
