#pragma once

#include <juce_core/juce_core.h>

class MidiCntrState;

// The synthesizer's global settings as the global settings page shows them:
// one row per GlobalParameterIndex (0..25) with its name, control, range,
// place on the page and value texts, and the model's GlobalParameterBlock
// read and written under the model's lock (a dump from the synthesizer
// writes the block on the MIDI input thread).
namespace GlobalParameters
{
constexpr int numSettings = 26;
constexpr int firstNrpn = 1024;
constexpr int hiddenPosition = -1000;

// GlbCont kinds, as the page's controls use them.
enum Kind { listBox = 0, onOffSwitch = 1, knob = 3 };

// How a value becomes its text: the value less an offset (tuning knobs),
// a list of texts (then the value's number), or the number alone.
enum class TextRule { number, offset, list };

struct Setting
{
    const char* name;
    Kind kind;
    int maximum;
    int x, y, width, height;   // inside the page; hiddenPosition for the hidden ones
    int labelOffset;           // how far left of the control the page draws its name; 0 none
    TextRule rule;
    int offset;                                  // TextRule::offset
    const char* const* texts;                    // TextRule::list, value 0 first
    int numTexts;
    int emptyFrom, emptyTo;                      // values whose text is empty (none when emptyFrom > emptyTo)

    bool isHidden() const noexcept { return x == hiddenPosition; }
};

// The row of an index 0..25; nullptr for any other index.
const Setting* find (int index) noexcept;

juce::String globalParameterName (int index);
juce::String globalValueText (int index, int value);
constexpr int globalNrpnNumber (int index) noexcept { return firstNrpn + index; }

// The block's byte at `index` (0 past its end), read under the model's lock.
int readByte (const MidiCntrState& model, int index);

// Stores `value` at `index` under the model's lock; false (and nothing
// stored) when the byte holds it already or the index lies outside the block.
bool writeByte (MidiCntrState& model, int index, int value);
}
