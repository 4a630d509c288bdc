/*
 * Builds the 65-key on-screen piano and lays it out at a given scale. The constructor expands the
 * one-octave table into per-key kind and number lists, makes one PianoKey per index and hands the
 * key array to a KeyOverlay. setScale places the white keys edge to edge, then the black keys over
 * them, caches each key's bounds and upper-row left edge, and puts the overlay above all of them.
 */
#include "PianoPad.h"

namespace
{
struct OctaveRow { int kind; int number; };

// One octave from C: each key's kind and number (white keys: their unscaled
// width; black keys: their unscaled x within the octave).
constexpr OctaveRow octaveRows[12] {
    { PianoKey::white, 25 }, { PianoKey::black, 15 }, { PianoKey::white, 25 }, { PianoKey::black, 44 },
    { PianoKey::white, 25 }, { PianoKey::white, 25 }, { PianoKey::black, 90 }, { PianoKey::white, 25 },
    { PianoKey::black, 116 }, { PianoKey::white, 25 }, { PianoKey::black, 142 }, { PianoKey::white, 25 },
};

constexpr int unscaledX = 232, unscaledY = 20, unscaledHeight = 151, keyAreaHeight = 152;
constexpr int whitesPerOctave = 7;
constexpr float blackGap = 2.0f;   // of the upper row right of a black key, still that key's

const juce::Colour background { 0xff111111 };
}

PianoPad::PianoPad (MidiCntrState* m) : model (m)
{
    setOpaque (true);

    // The table repeats for 12 octaves (144 entries), more than the 65 keys that read from it.
    for (int octave = 0; octave < numTableOctaves; ++octave)
    {
        for (const auto& row : octaveRows)
        {
            keyKinds.add (row.kind);
            keyNumbers.add (row.number);
        }
    }

    for (int i = 0; i < numKeys; ++i)
        addAndMakeVisible (keys.add (new PianoKey (model, keyKinds[i], i)));

    overlay = std::make_unique<KeyOverlay> (keys);
    addAndMakeVisible (*overlay);
}

PianoPad::~PianoPad() = default;

void PianoPad::setScale (float newScale)
{
    scale = newScale;
    const int w = (int) (25.0f * scale);
    const int h = (int) (152.0f * scale);

    setBounds ((int) ((float) unscaledX * scale), (int) ((float) unscaledY * scale),
               numWhiteKeys * w, (int) ((float) unscaledHeight * scale));

    // The white keys must be placed first, because the black pass below overwrites upperLeft of
    // the white key that follows each black key.
    int whiteCount = 0;

    for (auto* key : keys)
    {
        key->scale = scale;

        if (key->kind == PianoKey::white)
        {
            key->setBounds (whiteCount * w, 0, w, h);
            key->upperLeft = (float) (whiteCount * w);
            ++whiteCount;
        }
    }

    const int blackWidth = (int) (16.0f * scale);
    const int blackHeight = (int) (100.0f * scale);

    for (auto* key : keys)
    {
        if (key->kind != PianoKey::black)
            continue;

        const int i = key->index;
        // Octaves step by 7 truncated white widths rather than 175 x scale, so black keys stay
        // aligned with the whites as placed. At scale 1.5, w is 37, and key 13 lands at 259 +
        // 22.5, truncated to 281.
        const int x = (int) ((float) (whitesPerOctave * w * (i / 12)) + (float) keyNumbers[i] * scale);
        key->setBounds (x, 0, blackWidth, blackHeight);
        key->upperLeft = (float) x;

        // keys[] gives null past the end. The upper row of the white key right of a black key
        // starts 2 scaled pixels after that black key's right edge.
        if (auto* next = keys[i + 1])
            next->upperLeft = (float) x + (float) blackWidth + blackGap * scale;

        // Raising each black key keeps it over its white neighbours; the overlay is raised after
        // all of them.
        key->toFront (false);
    }

    for (auto* key : keys)
    {
        key->x = (float) key->getX();
        key->y = (float) key->getY();
        key->width = (float) key->getWidth();
        key->height = (float) key->getHeight();
    }

    overlay->setBounds (0, 0, getWidth(), (int) ((float) keyAreaHeight * scale));
    overlay->toFront (false);
}

void PianoPad::paint (juce::Graphics& g)
{
    g.fillAll (background);
}
