#include "MidiCntrState.h"
#include "MIDI_PORTS_Control.h"
#include "ParameterTable.h"

// Sending parameter changes, program selection, sliders and notes to the
// synthesizer. Runs on the caller's thread (message, audio or MIDI input)
// and only hands the messages to the port controller's one sending path
// (MidiSender), which writes them in order and keeps the running NRPN state
// in step with what actually went out; nothing here waits for the wire.

namespace
{
using Item = RealtimeSendQueue::Item;

constexpr int slider1Controller = 14, slider2Controller = 15, sliderPressController = 17;
}

//==============================================================================
void MidiCntrState::send (const Item& item)
{
    if (ports != nullptr)
        ports->post (item);
}

int MidiCntrState::getDroppedRealtimeSends() const noexcept
{
    return ports != nullptr ? ports->getSender().getNumDroppedRealtimeItems() : 0;
}

void MidiCntrState::sendShortMessage (const ShortMidiMessage& message)
{
    // An empty message is one the channel rules refused; the port
    // controller sends nothing for it.
    if (ports != nullptr)
        ports->send (message);
}

void MidiCntrState::sendNrpnItem (Item::Kind kind, int index, int number, int value)
{
    const auto status = MIDI_PORTS_Control::channelStatus (0xb0, midiChannel.load());

    if (status < 0 || number < 0)
        return;

    Item item;
    item.kind = kind;
    item.bytes[0] = (juce::uint8) status;
    item.index = index;
    item.number = number;
    item.value = value;
    send (item);
}

//==============================================================================
void MidiCntrState::sendParameterNrpn (int index, int value)
{
    // Nothing is sent for a byte without NRPN; nothing while the output is
    // closed (the sender drops it).
    if (index < 0 || index >= ProgramLayout::size)
        return;

    sendNrpnItem (Item::parameterNrpn, index, ParameterTable::get().getNrpn (index), value);
}

void MidiCntrState::sendNrpn (int number, int value)
{
    // The synthesizer then holds this number as its current NRPN, so the
    // next parameter NRPN names its own number again (the sender sees to it).
    sendNrpnItem (Item::nrpn, -1, number, value);
}

void MidiCntrState::sendController (int controller, int value)
{
    sendShortMessage (MIDI_PORTS_Control::controllerMessage (midiChannel.load(), controller, value));
}

void MidiCntrState::sendPitchBend (int value14)
{
    sendShortMessage (MIDI_PORTS_Control::pitchBendMessage (midiChannel.load(), value14));
}

void MidiCntrState::sendPolyAftertouch (int note, int value)
{
    sendShortMessage (MIDI_PORTS_Control::polyAftertouchMessage (midiChannel.load(), note, value));
}

void MidiCntrState::sendChannelPressure (int value)
{
    sendShortMessage (MIDI_PORTS_Control::channelPressureMessage (midiChannel.load(), value));
}

//==============================================================================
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

        // Host automation of a touch slider leaves the shown value alone, so
        // the screen sees the new value differ on SlidersChanged and moves.
        case slider1Index:
        case slider2Index:
        case sliderPressIndex:
            setSliderValue (index, value);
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
    sendController (controller, value);
}

void MidiCntrState::sendBankSelectAndProgramChange()
{
    int bank = 0, program = 0;
    {
        const juce::ScopedLock sl (lock);
        bank = currentBank;
        program = currentProgram;
    }

    // One item: the program change never goes out without its bank select,
    // and a newer selection from the audio thread replaces both.
    const auto status = MIDI_PORTS_Control::channelStatus (0xb0, midiChannel.load());

    if (status < 0 || program < 0 || program > 127)
        return;

    Item item;
    item.kind = Item::programSelect;
    item.size = 3;
    item.bytes[0] = (juce::uint8) status;
    item.bytes[1] = (juce::uint8) (bank & 0x7f);
    item.bytes[2] = (juce::uint8) program;
    send (item);
}

void MidiCntrState::sendNoteOn (int channel, int note, int velocity)
{
    if (note < 0 || note > 127 || channel < 0 || channel > 16)
        return;

    sendShortMessage (MIDI_PORTS_Control::noteOnMessage (channel, note, velocity));
}

void MidiCntrState::sendNoteOff (int channel, int note)
{
    if (note < 0 || note > 127 || channel < 0 || channel > 16)
        return;

    sendShortMessage (MIDI_PORTS_Control::noteOffMessage (channel, note));
}
