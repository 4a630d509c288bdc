/*
 * Turns parameter values into display text and builds and shows the popup menus that list those
 * texts. valueToText picks a converter by DisplayKind: a bounds-checked lookup in one of the
 * constant tables below (fromList), decimal text with an optional offset, prefix or suffix
 * (decimal), note names, or the pitch-bend wording. parameterValueText first asks ParameterTable
 * for the parameter's kind and for its stored byte read as a value, then hands both to
 * valueToText. The build functions give each menu item the id value + 1. showValueMenu and
 * showNoteMenu subtract 1 from the result, so a dismissal comes back as -1; showCategoryMenu
 * returns the raw item id.
 */
#include "ParDes.h"
#include "PopupMenuRunner.h"
#include "ParameterTable.h"

#include <charconv>
#include <cstring>
#include <iterator>

namespace
{
// Constant text tables: a lookup makes no object but the returned String,
// so the host may ask for texts from any thread.
const char* const abModeTexts[] = { "Normal", "Stack A+B", "Split A|B" };   // 425 = 2 splits on the synthesizer

const char* const arpModeTexts[] = { "Up", "Down", "Up + Down", "Assign", "Random" };

const char* const arpRangeTexts[] = { "1 Octave", "2 Octaves", "3 Octaves" };

// Holds fourteen texts, but the "Arp Clock Devide" entry in ParameterTable has maximum 10, so a
// value menu built up to that maximum shows only the first eleven.
const char* const arpClockDivideTexts[] = {
    "Half Note", "Quarter Note", "1/8", "1/8 Half Swing", "1/8 Full Swing", "1/8 Triplet", "1/16",
    "1/16 Half Swing", "1/16 Full Swing", "1/16 Triplet", "1/32", "32nd N", "32nd N T", "64th N T"
};

const char* const modDestinationTexts[] = {
    "Off", "Osc 1 Freq", "Osc 2 Freq", "Osc 3 Freq", "Osc 4 Freq", "Osc All Freq",
    "Osc 1 Level", "Osc 2 Level", "Osc 3 Level", "Osc 4 Level",
    "Osc 1 Shape Mod", "Osc 2 Shape Mod", "Osc 3 Shape Mod", "Osc 4 Shape Mod", "Osc All Shape Mod",
    "Sub Osc Level",
    "Osc 1 FM", "Osc 2 FM", "Osc 3 FM", "Osc 4 FM", "Osc All FM",
    "Osc 1 AM", "Osc 2 AM", "Osc 3 AM", "Osc 4 AM", "Osc All AM",
    "Osc 1 Slop", "Osc 2 Slop", "Osc 3 Slop", "Osc 4 Slop", "Osc All Slop",
    "Air", "Girth", "Hack", "Decimate", "Drive",
    "LPF Cutoff", "LPF Resonance", "HPF Cutoff", "HPF Resonance",
    "VCA", "Pan", "Pan Spread", "Feedback Amount", "Feedback Tuning",
    "Delay 1 Amount", "Delay 2 Amount", "Delay 3 Amount", "Delay 4 Amount",
    "Delay 1 Time", "Delay 2 Time", "Delay 3 Time", "Delay 4 Time", "Delay All Time",
    "Delay 1 Feedback", "Delay 2 Feedback", "Delay 3 Feedback", "Delay 4 Feedback",
    "Delay 1 Pan", "Delay 2 Pan", "Delay 3 Pan", "Delay 4 Pan",
    "LFO 1 Freq", "LFO 2 Freq", "LFO 3 Freq", "LFO 4 Freq",
    "LFO 1 Amount", "LFO 2 Amount", "LFO 3 Amount", "LFO 4 Amount",
    "LPF Env Amount", "Amp Env Amount", "Env 3 Amount", "Env 4 Amount",
    "LPF Env Attack", "Amp Env Attack", "Env 3 Attack", "Env 4 Attack", "All Env Attack",
    "LPF Env Decay", "Amp Env Decay", "Env 3 Decay", "Env 4 Decay", "All Env Decay",
    "LPF Env Release", "Amp Env Release", "Env 3 Release", "Env 4 Release", "All Env Release",
    "Mod 1 Amount", "Mod 2 Amount", "Mod 3 Amount", "Mod 4 Amount",
    "Mod 5 Amount", "Mod 6 Amount", "Mod 7 Amount", "Mod 8 Amount",
    "Mod 9 Amount", "Mod 10 Amount", "Mod 11 Amount", "Mod 12 Amount",
    "Mod 13 Amount", "Mod 14 Amount", "Mod 15 Amount", "Mod 16 Amount"
};
// LFO, envelope and modulation destinations all have maximum 104 in ParameterTable, so this count
// lets every value in that range find a text.
static_assert (std::size (modDestinationTexts) == 105, "destinations 0..104");

const char* const delayTimeSyncTexts[] = {
    "64th", "32nd", "32nd.", "16th", "16th.", "8th", "8th.", "1/4", "Dotted 1/4.", "1/2", "1/2.", "Whole"
};

const char* const glideModeTexts[] = { "FixRate", "FixRate A", "FixTime", "FixTime A" };

const char* const lfoFrequencySyncTexts[] = {
    "32nd Trip", "32nd", "16th Trip", "16th", "8th Trip", "8th ", "Qrtr Trip", "1 Qrtr",
    "Qrtr Dot", "1/2 Note", "3 Qrtr", "4 Qrtr", "6 Qrtr", "8 Qrtr", "16 Qrtr", "32 Qrtr"
};

const char* const lfoShapeTexts[] = {
    "Triangle", "Rev. Sawtooth", "Sawtooth", "Square", "Pulse 1", "Pulse 2", "Pulse 3", "Random"
};

const char* const onOffTexts[] = { "OFF", "ON" };

const char* const oscillatorShapeTexts[] = {
    "Off", "Sawtooth", "Pulse", "Triangle", "Sine", "Tines", "Mellow", "Church", "Muted", "Nasal",
    "Boing", "Gothic", "Ahhh", "Shrill", "Ohhhh", "Buzzzz", "Meh", "Red Noise", "White Noise", "Violet Noise"
};

// These are the same texts as oscillatorShapeTexts 5..16, shifted down, so wave value w reads like
// shape value w + 5.
const char* const oscillatorWaveTexts[] = {
    "Tines", "Mellow", "Church", "Muted", "Nasal", "Boing", "Gothic", "Ahhh", "Shrill", "Ohhhh", "Buzzzz", "Meh"
};

// Has 28 entries, one for each "Mod # Src" value 0..27.
const char* const modSourceTexts[] = {
    "Off", "Osc 1", "Osc 2", "Osc 3", "Osc 4", "LFO 1", "LFO 2", "LFO 3", "LFO 4",
    "Lowpass Env", "VCA Env", "Env 3", "Env 4", "Pitchbend", "Mod Wheel",
    "Slider 1 Pos.", "Slider 2 Pos.", "Slider 1 Press.", "Slider 2 Press.", "Aftertouch",
    "CC#2 Breath", "CC#2 Foot Pedal", "CC#2 Expression", "Velocity", "Note Number", "Random", "DC", "Audio Out"
};

const char* const unisonModeTexts[] = { "1 Voice", "All Voices" };

const char* const delayFilterTexts[] = { "Lowpass", "Highpass" };

const char* const notePriorityTexts[] = {
    "Low Note", "Low Retrig", "High Note", "High Retrig", "Last Note", "Last Retrig"
};

// Indexed by note % 12, so 0 is C and 11 is B.
const char* const pitchClassTexts[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

const char* const categoryTexts[] = {
    "- Not Assigned -", "Keys", "Organs", "Strings", "Soft Lead", "Bright Lead", "Res Lead", "Sync",
    "Soft Bass", "Bright Bass", "Res Bass", "Sub Bass", "Brass", "Instruments", "Evolution", "Motion",
    "Synth", "Vox", "Bells", "Harmonics", "Sequence", "Percussion", "Noise", "Sound FX", "Pads", "Arpeggiator"
};
// buildCategoryMenu takes its item count from this array, so adding a category here also adds a
// menu row.
static_assert (std::size (categoryTexts) == 26, "categories 0..25");

// The array size is deduced from the reference, so the bounds check always matches the table it
// reads. Any value outside it gives an empty String, e.g. fromList (onOffTexts, 2).
template <size_t size>
juce::String fromList (const char* const (&texts)[size], int value)
{
    if (value < 0 || value >= (int) size)
        return {};

    return juce::String (texts[value]);
}

// Decimal text with optional prefix and suffix, made in a stack buffer so the
// String is the only allocation.
juce::String decimal (int value, const char* prefix = "", const char* suffix = "")
{
    char buffer[64];
    const auto prefixLength = std::strlen (prefix);
    const auto suffixLength = std::strlen (suffix);
    // Twelve characters leave room for the longest int text, eleven for "-2147483648". No
    // terminating zero is written, because the String below is built from a begin and end pointer.
    jassert (prefixLength + suffixLength + 12 < sizeof (buffer));

    std::memcpy (buffer, prefix, prefixLength);
    // to_chars returns a pointer just past the last digit, and the suffix is copied to start
    // there. The room checked above keeps this call from running out of space.
    auto* end = std::to_chars (buffer + prefixLength, buffer + sizeof (buffer), value).ptr;
    std::memcpy (end, suffix, suffixLength);
    end += suffixLength;

    return juce::String (juce::CharPointer_UTF8 (buffer), juce::CharPointer_UTF8 (end));
}

// 0, 12 and 24 have words of their own and 1..23 otherwise read as a count, e.g. 7 gives "7
// Semitones". Negative values and values above 24 give an empty String.
juce::String pitchBendRangeText (int value)
{
    if (value == 0)  return "OFF";
    if (value == 12) return "1 Octave";
    if (value == 24) return "2 Octaves";
    if (value > 0 && value < 24)
        return decimal (value, "", " Semitones");
    return {};
}
}

//==============================================================================
juce::String ParDes::valueToText (int displayKind, int value)
{
    // Any kind not listed falls to default and shows nothing, as an out-of-range value would.
    switch (displayKind)
    {
        case DisplayKind::plainNumber:      return decimal (value);
        case DisplayKind::abMode:           return fromList (abModeTexts, value);
        case DisplayKind::arpMode:          return fromList (arpModeTexts, value);
        case DisplayKind::arpRange:         return fromList (arpRangeTexts, value);
        // Only values up to 3 have text; anything larger shows empty.
        case DisplayKind::arpRepeats:       return value <= 3 ? decimal (value) : juce::String();
        case DisplayKind::arpClockDivide:   return fromList (arpClockDivideTexts, value);
        case DisplayKind::bpm:              return decimal (value, "", " bpm");
        case DisplayKind::modDestination:   return fromList (modDestinationTexts, value);
        case DisplayKind::delayTimeSync:    return fromList (delayTimeSyncTexts, value);
        case DisplayKind::glideMode:        return fromList (glideModeTexts, value);
        case DisplayKind::lfoFrequencySync: return fromList (lfoFrequencySyncTexts, value);
        case DisplayKind::lfoShape:         return fromList (lfoShapeTexts, value);
        case DisplayKind::onOff:            return fromList (onOffTexts, value);
        // Pitch values 0..120 read as notes, "C0" to "C10".
        case DisplayKind::oscillatorPitch:  return noteName (value);
        case DisplayKind::oscillatorShape:  return fromList (oscillatorShapeTexts, value);
        case DisplayKind::oscillatorWave:   return fromList (oscillatorWaveTexts, value);
        case DisplayKind::pitchBendRange:   return pitchBendRangeText (value);
        case DisplayKind::modSource:        return fromList (modSourceTexts, value);
        case DisplayKind::noteName:         return noteName (value);
        case DisplayKind::unisonMode:       return fromList (unisonModeTexts, value);
        // Stored 0..254 reads as -127..127: stored 0 gives "-127" and 127 gives "0".
        case DisplayKind::minus127:         return decimal (value - 127);
        // The fine-tune range 0..100 reads as -50..50.
        case DisplayKind::minus50:          return decimal (value - 50);
        case DisplayKind::minus64:          return decimal (value - 64);
        case DisplayKind::delayFilter:      return fromList (delayFilterTexts, value);
        case DisplayKind::notePriority:     return fromList (notePriorityTexts, value);
        default:                            return {};
    }
}

juce::String ParDes::noteName (int note)
{
    // Division and remainder truncate toward zero, so a negative note has no
    // pitch class and shows its octave number alone (-1 gives "0").
    if (note < 0)
        return decimal (note / 12);

    // The pitch class is the prefix and the octave the number, e.g. 61 gives 61 / 12 = 5 and 61 %
    // 12 = 1, so "C#5".
    return decimal (note / 12, pitchClassTexts[note % 12]);
}

juce::String ParDes::categoryName (int category)
{
    return fromList (categoryTexts, category);
}

juce::String ParDes::parameterValueText (int parameterIndex, int storedByte)
{
    const auto& table = ParameterTable::get();
    // storedToValue sign-extends the byte only for parameters whose minimum is negative, e.g. an
    // ArpNote byte of 255 becomes -1 and shows "-1". For other parameters the byte is shown as it
    // is.
    return valueToText (table.getDisplayKind (parameterIndex), table.storedToValue (parameterIndex, storedByte));
}

//==============================================================================
std::unique_ptr<juce::LookAndFeel_V2> ParDes::makePopupLookAndFeel()
{
    // The caller owns the returned object and must keep it alive for as long as any menu or
    // component is set to use it.
    auto lookAndFeel = std::make_unique<juce::LookAndFeel_V2>();
    lookAndFeel->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000));
    lookAndFeel->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    lookAndFeel->setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffffffff));
    lookAndFeel->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff808080));
    lookAndFeel->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
    return lookAndFeel;
}

juce::PopupMenu ParDes::buildValueMenu (int displayKind, int count)
{
    // Always from 0, whatever the parameter's minimum; values without a text
    // give empty rows.
    juce::PopupMenu menu;
    // The bound is inclusive, so count + 1 items. Ids start at 1 because a PopupMenu result of 0
    // means the menu was dismissed.
    for (int value = 0; value <= count; ++value)
        menu.addItem (value + 1, valueToText (displayKind, value), true, false);
    return menu;
}

juce::PopupMenu ParDes::buildCategoryMenu()
{
    juce::PopupMenu menu;
    // Ids 1..26, category + 1.
    for (int category = 0; category < (int) std::size (categoryTexts); ++category)
        menu.addItem (category + 1, categoryName (category), true, false);
    return menu;
}

juce::PopupMenu ParDes::buildNoteMenu()
{
    juce::PopupMenu menu;
    // Items run "C0" to "G10", ids 1..128.
    for (int note = 0; note < 128; ++note)
        menu.addItem (note + 1, noteName (note), true, false);
    return menu;
}

int ParDes::showValueMenu (juce::Component& target, int displayKind, int count)
{
    // Subtracting 1 turns the item id back into the value and turns a dismissal (0) into -1.
    return PopupMenuRunner::show (target, buildValueMenu (displayKind, count),
                                  juce::PopupMenu::Options().withTargetComponent (target)) - 1;
}

int ParDes::showCategoryMenu (juce::Component& target)
{
    // Unlike the other two show functions, nothing is subtracted here, so callers get category + 1
    // and must treat 0 as a dismissal.
    return PopupMenuRunner::show (target, buildCategoryMenu(), juce::PopupMenu::Options().withTargetComponent (target));
}

int ParDes::showNoteMenu (juce::Component& caller)
{
    // No Options are passed, so no target component is attached; the header says the menu appears
    // at the mouse position.
    return PopupMenuRunner::show (caller, buildNoteMenu()) - 1;
}
