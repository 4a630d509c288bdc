/*
 * Holds the table of the 26 global settings in GlobalParameterIndex order, along with the
 * functions that read it. find checks the index, globalValueText turns a value into its text by
 * the row's rule, and readByte and writeByte reach the model's block under its lock. A row's
 * position in the table is its index, so it also fixes the NRPN number (1024 + index) and the byte
 * it reads. Three builders fill in the rows with the shared layout for list boxes, number controls
 * and tuning knobs.
 */
#include "GlobalParameters.h"

#include "MidiCntrState.h"

#include <climits>

namespace GlobalParameters
{
namespace
{
constexpr const char* channelTexts[] { "ALL CHANNELS", "CHANNEL 1", "CHANNEL 2", "CHANNEL 3", "CHANNEL 4",
                                       "CHANNEL 5", "CHANNEL 6", "CHANNEL 7", "CHANNEL 8", "CHANNEL 9",
                                       "CHANNEL 10", "CHANNEL 11", "CHANNEL 12", "CHANNEL 13", "CHANNEL 14",
                                       "CHANNEL 15", "CHANNEL 16" };
constexpr const char* clockModeTexts[] { "Internal", "Intr with send", "External", "Ext with send" };
constexpr const char* clockCableTexts[] { "MIDI port", "USB" };
constexpr const char* paramSendTexts[] { "NRPN", "CC", "OFF" };
constexpr const char* paramReceiveTexts[] { "All", "NRPN only", "CC only", "OFF" };
constexpr const char* sysexCableTexts[] { "NONE", "MIDI Port", "USB" };
constexpr const char* outSelectTexts[] { "OFF", "MIDI", "USB", "MIDI/USB" };
constexpr const char* audioOutputTexts[] { "Stereo", "Mono" };
constexpr const char* potModeTexts[] { "Relative", "Pass Thru", "Jump" };
constexpr const char* sustainPolarityTexts[] { "Normally Open", "Normally Closed" };
constexpr const char* sustainModeTexts[] { "Sustain", "Arp Hold On/Off" };
constexpr const char* pedalModeTexts[] { "Breath CC#2", "Foot Cnt CC#4", "Expression CC#11", "Master Volume",
                                         "LP Filter", "LP Filter Half" };
constexpr const char* curveTexts[] { "Curve 1", "Curve 2", "Curve 3", "Curve 4" };

// The instrument's own scale list: equal temperament and its 16 alternatives.
constexpr const char* tuningTexts[] { "1. 12-Tone Equal Temp", "2. Harmonic Series",
                                      "3. Carlos Harmonic Twelve Tone", "4. Meantone Temperament",
                                      "5. 1/4-Tone Equal Temp", "6. 19-Tone Equal Temp",
                                      "7. 31-Tone Equal Temp", "8. Pythagorean C",
                                      "9. Just Inton in A with 7-limit Tritone at D#", "10. 3-5 Lattice in A",
                                      "11. 3-7 Lattice in A", "12. Other Music 7-Limit Black Keys in C",
                                      "13. Dan Schmidt Pelog/Slendro", "14. Yamaha Just Major C",
                                      "15. Yamaha Just Minor C", "16. Partch 11-Limit 43 Just Inton",
                                      "17. Arabic 12-Tone" };

// Used for both coordinates of the hidden rows; isHidden tests x alone.
constexpr int hidden = hiddenPosition;
// emptyFrom 1 lies above emptyTo 0, so no value falls in the range and no text is empty.
constexpr int noEmpty = 1, noEmptyTo = 0;

// n is taken from the array itself, so numTexts always matches the list passed in.
template <size_t n>
constexpr Setting list (const char* name, int maximum, int x, int y, const char* const (&texts)[n],
                        int width = 100, int emptyFrom = noEmpty, int emptyTo = noEmptyTo)
{
    // Every list box is 30 high, with its name drawn 120 to its left.
    return { name, listBox, maximum, x, y, width, 30, 120, TextRule::list, 0, texts, (int) n, emptyFrom, emptyTo };
}

constexpr Setting numbers (const char* name, Kind kind, int maximum, int x, int y, int width, int height, int labelOffset)
{
    // Shows the plain number; the caller supplies the kind and size.
    return { name, kind, maximum, x, y, width, height, labelOffset, TextRule::number, 0, nullptr, 0, noEmpty, noEmptyTo };
}

constexpr Setting tuningKnob (const char* name, int maximum, int x, int offset)
{
    // Every tuning knob sits at y 50, 64 by 65, with no page label (labelOffset 0).
    return { name, knob, maximum, x, 50, 64, 65, 0, TextRule::offset, offset, nullptr, 0, noEmpty, noEmptyTo };
}

// Row order is index order, so moving a row changes both its NRPN and the byte it reads.
const Setting settings[numSettings] {
    // Coarse shows the value less 12: 0 shows -12, 12 shows 0 and 24 shows 12. Fine likewise shows
    // -50..50 for 0..100.
    tuningKnob ("Coarse", 24, 44, 12),
    tuningKnob ("Fine", 100, 114, 50),
    list ("MIDI Channel:", 16, 340, 50, channelTexts, 100, 17, INT_MAX),
    list ("MIDI Clock Mode", 3, 580, 50, clockModeTexts),
    list ("MIDI Clock Cable", 2, 580, 78, clockCableTexts),
    list ("MIDI Param Send", 2, 140, 128, paramSendTexts),
    list ("MIDI Param Recv.", 3, 140, 162, paramReceiveTexts),
    numbers ("MIDI Controller Enable", onOffSwitch, 1, 410, 128, 40, 30, 150),
    numbers ("MIDI SysEx Enable", onOffSwitch, 1, 170, 196, 40, 30, 150),
    list ("MIDI SysEx Cable", 2, 140, 230, sysexCableTexts),
    list ("MIDI Out Select", 3, 140, 264, outSelectTexts),
    numbers ("Local Control", onOffSwitch, 1, hidden, hidden, 40, 30, 0),
    list ("Audio Output", 1, 340, 78, audioOutputTexts),
    list ("Pot Mode", 2, 620, 128, potModeTexts),
    list ("Sustain Polarity", 1, 620, 230, sustainPolarityTexts),
    list ("Sustain Mode", 1, 620, 264, sustainModeTexts),
    list ("Pedal 1 Mode", 5, 620, 162, pedalModeTexts),
    numbers ("Pedal 2 Mode", listBox, 5, 620, 196, 100, 30, 120),
    numbers ("Pressure Enable", onOffSwitch, 1, 410, 196, 40, 24, 150),
    list ("Pressure Curve", 3, 380, 264, curveTexts),
    list ("Velocity Curve", 3, 380, 230, curveTexts),
    numbers ("", listBox, 1, hidden, hidden, 40, 30, 0),
    numbers ("Screen Server", onOffSwitch, 1, 650, 298, 100, 30, 150),
    numbers ("MIDI Arp Notes", onOffSwitch, 1, 410, 162, 40, 24, 150),
    numbers ("", listBox, 1, hidden, hidden, 40, 30, 0),
    list ("Alt. Tuning Scale:", 16, 140, 298, tuningTexts, 200, 17, 19),
};
}

const Setting* find (int index) noexcept
{
    // Any index outside 0..25, negative ones included, gives nullptr.
    return juce::isPositiveAndBelow (index, numSettings) ? &settings[index] : nullptr;
}

juce::String globalParameterName (int index)
{
    const auto* setting = find (index);
    // An unknown index has an empty name.
    return setting != nullptr ? juce::String (setting->name) : juce::String();
}

juce::String globalValueText (int index, int value)
{
    const auto* setting = find (index);

    // An unknown index still shows its number.
    if (setting == nullptr)
        return juce::String (value);

    // Checked before the rule. MIDI Channel's values from 17 up and the tuning list's 17..19 show
    // nothing, and showValueMenu leaves those values out.
    if (value >= setting->emptyFrom && value <= setting->emptyTo)
        return {};

    switch (setting->rule)
    {
        case TextRule::offset:
            // For a tuning knob, the text is the value less the row's offset.
            return juce::String (value - setting->offset);

        case TextRule::list:
            // A value beyond the list's texts falls through to its number.
            if (juce::isPositiveAndBelow (value, setting->numTexts))
                return setting->texts[value];
            break;

        case TextRule::number:
            break;
    }

    return juce::String (value);
}

int readByte (const MidiCntrState& model, int index)
{
    // The same lock guards the dump writes made on the MIDI input thread, so reads and those
    // writes do not overlap.
    const juce::ScopedLock sl (model.lock);

    // An index past the block's end, or below 0, reads as 0.
    if (! juce::isPositiveAndBelow (index, (int) model.globalParameters.getSize()))
        return 0;

    return static_cast<const juce::uint8*> (model.globalParameters.getData())[index];
}

bool writeByte (MidiCntrState& model, int index, int value)
{
    const juce::ScopedLock sl (model.lock);

    if (! juce::isPositiveAndBelow (index, (int) model.globalParameters.getSize()))
        return false;

    auto& byte = static_cast<juce::uint8*> (model.globalParameters.getData())[index];

    // Compared as int, so writing the value already held reports false and GlbCont sends nothing.
    if ((int) byte == value)
        return false;

    // Narrowed to a byte; GlbCont passes only values clamped to the row's range.
    byte = (juce::uint8) value;
    return true;
}
}
