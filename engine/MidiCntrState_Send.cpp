#include "MidiCntrState.h"
#include "MIDI_PORTS_Control.h"
#include "ParameterTable.h"

// Sending parameter changes, program selection, sliders and notes to the
// synthesizer. Runs on the caller's thread (message, audio or MIDI input);
// the model's lock is never held while MIDI is handed to the port.

namespace
{
constexpr int nrpnNumberHigh = 99, nrpnNumberLow = 98, dataEntryHigh = 6, dataEntryLow = 38;
constexpr int bankSelectController = 32;
constexpr int slider1Controller = 14, slider2Controller = 15, sliderPressController = 17;

void addController (juce::MidiBuffer& buffer, int status, int controller, int value)
{
    buffer.addEvent (juce::MidiMessage (status, controller & 0x7f, value & 0x7f), 0);
}

// The whole NRPN message: number high and low, then the value's two halves.
void addFullNrpn (juce::MidiBuffer& buffer, int status, int number, int value)
{
    addController (buffer, status, nrpnNumberHigh, number >> 7);
    addController (buffer, status, nrpnNumberLow, number);
    addController (buffer, status, dataEntryHigh, value >> 7);
    addController (buffer, status, dataEntryLow, value);
}
}

void MidiCntrState::sendParameterNrpn (int index, int value)
{
    if (ports == nullptr || ! ports->isOutputOpen())
        return;

    const auto number = ParameterTable::get().getNrpn (index);

    if (number < 0 || index < 0 || index >= ProgramLayout::size)
        return;

    const auto status = MIDI_PORTS_Control::channelStatus (0xb0, midiChannel.load());

    if (status < 0)
        return;

    const int high = (value >> 7) & 0x7f;
    const int low = value & 0x7f;

    const juce::ScopedLock sl (nrpnSendLock);
    nrpnBuffer.clear();

    // Only what changed since the last NRPN goes out: the whole message for
    // another parameter, both data bytes for another high part, else the low.
    if (index != lastNrpnIndexSent)
    {
        addFullNrpn (nrpnBuffer, status, number, value);
        lastNrpnIndexSent = index;
        lastNrpnHighSent = high;
    }
    else if (high != lastNrpnHighSent)
    {
        addController (nrpnBuffer, status, dataEntryHigh, high);
        addController (nrpnBuffer, status, dataEntryLow, low);
        lastNrpnHighSent = high;
    }
    else if (low != lastNrpnLowSent)
    {
        addController (nrpnBuffer, status, dataEntryLow, low);
    }
    else
    {
        return;
    }

    lastNrpnLowSent = low;
    ports->sendNow (nrpnBuffer);
}

void MidiCntrState::sendNrpn (int number, int value)
{
    if (ports == nullptr || ! ports->isOutputOpen())
        return;

    const auto status = MIDI_PORTS_Control::channelStatus (0xb0, midiChannel.load());

    if (status < 0)
        return;

    // The synthesizer now holds this number as its current NRPN, so the
    // next parameter NRPN must name its own number again: without that, a
    // lone controller 38 would change this (global) parameter instead.
    const juce::ScopedLock sl (nrpnSendLock);
    nrpnBuffer.clear();
    addFullNrpn (nrpnBuffer, status, number, value);
    lastNrpnIndexSent = -1;
    ports->sendNow (nrpnBuffer);
}

void MidiCntrState::setAndSendParameter (int index, int value)
{
    if (index >= 0 && index < ProgramLayout::size)
    {
        setParameterValue (index, value);
        sendParameterNrpn (index, value);
        postCommand (makeParameterChanged (index, value));
        return;
    }

    switch (index)
    {
        case programNumberIndex:
            splitProgramIndex (value, -1, -1);
            selectProgram (getCurrentFlatProgram(), true, false);
            break;

        case slider1Index:
            slider1 = value;
            setSliderValue (slider1Index, value);
            break;

        case slider2Index:
            slider2 = value;
            setSliderValue (slider2Index, value);
            break;

        case sliderPressIndex:
            sliderPress = value;
            setSliderValue (sliderPressIndex, value);
            break;

        case sliderLatch1Index:
            sliderLatch1 = value;
            postCommand (makeCommand (CommandFamily::LatchChanged, 0));
            break;

        case sliderLatch2Index:
            sliderLatch2 = value;
            postCommand (makeCommand (CommandFamily::LatchChanged, 1));
            break;

        default:
            break;
    }
}

void MidiCntrState::setSliderValue (int index, int value)
{
    int controller = 0;

    switch (index)
    {
        case slider1Index:     latestSlider1 = value;     controller = slider1Controller; break;
        case slider2Index:     latestSlider2 = value;     controller = slider2Controller; break;
        case sliderPressIndex: latestSliderPress = value; controller = sliderPressController; break;
        default: return;
    }

    postCommand (makeCommand (CommandFamily::SlidersChanged));

    if (ports != nullptr)
        ports->sendController (midiChannel.load(), controller, value);
}

void MidiCntrState::sendBankSelectAndProgramChange()
{
    int bank = 0, program = 0;
    {
        const juce::ScopedLock sl (lock);
        bank = currentBank;
        program = currentProgram;
    }

    if (ports == nullptr)
        return;

    const auto channel = midiChannel.load();
    ports->sendController (channel, bankSelectController, bank);
    ports->sendProgramChange (channel, program);
}

void MidiCntrState::sendNoteOn (int channel, int note, int velocity)
{
    if (ports == nullptr || note < 0 || note > 127 || channel < 0 || channel > 16)
        return;

    ports->sendNoteOn (channel, note, velocity);
}

void MidiCntrState::sendNoteOff (int channel, int note)
{
    if (ports == nullptr || note < 0 || note > 127 || channel < 0 || channel > 16)
        return;

    ports->sendNoteOff (channel, note);
}
