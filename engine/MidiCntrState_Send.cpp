#include "MidiCntrState.h"
#include "MIDI_PORTS_Control.h"
#include "ParameterTable.h"
#include "ThreadRole.h"

// Sending parameter changes, program selection, sliders and notes to the
// synthesizer. Runs on the caller's thread (message, audio or MIDI input);
// the model's lock is never held while MIDI is handed to the port. Every
// message passes one ordered path (send) under sendLock, where the running
// NRPN state is kept in step with what actually went out; the audio thread
// only queues and tries (RealtimeSendQueue).

namespace
{
using Item = RealtimeSendQueue::Item;
using SendResult = MIDI_PORTS_Control::SendResult;

constexpr int nrpnNumberHigh = 99, nrpnNumberLow = 98, dataEntryHigh = 6, dataEntryLow = 38;
constexpr int bankSelectController = 32;
constexpr int slider1Controller = 14, slider2Controller = 15, sliderPressController = 17;

void addController (juce::MidiBuffer& buffer, int status, int controller, int value)
{
    const juce::uint8 bytes[] { (juce::uint8) status, (juce::uint8) (controller & 0x7f), (juce::uint8) (value & 0x7f) };
    buffer.addEvent (bytes, 3, 0);
}

// The whole NRPN message: number high and low, then the value's two halves.
void addFullNrpn (juce::MidiBuffer& buffer, int status, int number, int value)
{
    addController (buffer, status, nrpnNumberHigh, number >> 7);
    addController (buffer, status, nrpnNumberLow, number);
    addController (buffer, status, dataEntryHigh, value >> 7);
    addController (buffer, status, dataEntryLow, value);
}

// After these the synthesizer's data entry no longer lands on the NRPN we
// named last: they select another NRPN or an RPN, step or set its data.
bool movesNrpnPointer (const Item& item) noexcept
{
    if (item.size < 3 || (item.bytes[0] & 0xf0) != 0xb0)
        return false;

    const int controller = item.bytes[1];
    return controller == dataEntryHigh || controller == dataEntryLow || (controller >= 96 && controller <= 101);
}
}

//==============================================================================
void MidiCntrState::send (const Item& item)
{
    if (ThreadRole::isAudioThread())
    {
        realtimeSends.push (item);
        tryDrainRealtimeSends();
        return;
    }

    {
        const juce::ScopedLock sl (sendLock);

        // What the audio thread queued goes first: it was sent earlier.
        drainRealtimeSends (true);
        transmit (item, true);
    }

    // The audio thread may have queued more while the lock was held here.
    tryDrainRealtimeSends();
}

bool MidiCntrState::transmit (const Item& item, bool mayWait)
{
    if (ports == nullptr)
        return true;

    int index = lastNrpnIndexSent, high = lastNrpnHighSent, low = lastNrpnLowSent;
    sendBuffer.clear();

    if (item.kind == Item::message)
    {
        sendBuffer.addEvent (item.bytes, item.size, 0);

        if (movesNrpnPointer (item))
            index = -1;
    }
    else
    {
        const auto status = MIDI_PORTS_Control::channelStatus (0xb0, midiChannel.load());
        const auto number = ParameterTable::get().getNrpn (item.index);

        if (status < 0 || number < 0)
            return true;

        const int newHigh = (item.value >> 7) & 0x7f;
        const int newLow = item.value & 0x7f;

        // Only what changed since the last NRPN goes out: the whole message for
        // another parameter, both data bytes for another high part, else the low.
        if (item.index != index)
        {
            addFullNrpn (sendBuffer, status, number, item.value);
        }
        else if (newHigh != high)
        {
            addController (sendBuffer, status, dataEntryHigh, newHigh);
            addController (sendBuffer, status, dataEntryLow, newLow);
        }
        else if (newLow != low)
        {
            addController (sendBuffer, status, dataEntryLow, newLow);
        }
        else
        {
            return true;
        }

        index = item.index;
        high = newHigh;
        low = newLow;
    }

    // Whether the output is open is only known with the port in hand (a
    // switch closes it for a moment); a closed one drops the message, and the
    // running state then keeps its values.
    const auto result = mayWait ? ports->sendNow (sendBuffer) : ports->trySendNow (sendBuffer);

    if (result == SendResult::busy)
        return false;

    if (result == SendResult::sent)
    {
        lastNrpnIndexSent = index;
        lastNrpnHighSent = high;
        lastNrpnLowSent = low;
    }

    return true;
}

bool MidiCntrState::drainRealtimeSends (bool mayWait)
{
    // What is there now: an audio thread that keeps sending must not keep
    // another thread here for ever.
    Item item;

    for (int n = realtimeSends.getNumReady(); n > 0 && realtimeSends.peek (item); --n)
    {
        if (! transmit (item, mayWait))
            return false;

        realtimeSends.pop();
    }

    return true;
}

void MidiCntrState::tryDrainRealtimeSends()
{
    // A failed try leaves the queue to whoever holds the lock or is switching
    // the port, and to the audio thread's next block at the latest.
    if (realtimeSends.isEmpty())
        return;

    const juce::ScopedTryLock sl (sendLock);

    if (sl.isLocked())
        drainRealtimeSends (false);
}

void MidiCntrState::flushRealtimeSends()
{
    {
        const juce::ScopedLock sl (sendLock);
        drainRealtimeSends (true);
    }

    tryDrainRealtimeSends();
}

void MidiCntrState::sendShortMessage (const ShortMidiMessage& message)
{
    // An empty message is one the channel rules refused.
    if (message.isEmpty())
        return;

    Item item;
    item.kind = Item::message;
    item.size = (juce::uint8) message.size;
    std::copy (message.bytes, message.bytes + message.size, item.bytes);
    send (item);
}

//==============================================================================
void MidiCntrState::sendParameterNrpn (int index, int value)
{
    // Nothing is sent for a byte without NRPN; nothing while the output is
    // closed (transmit).
    if (index < 0 || index >= ProgramLayout::size || ParameterTable::get().getNrpn (index) < 0)
        return;

    Item item;
    item.kind = Item::parameterNrpn;
    item.index = index;
    item.value = value;
    send (item);
}

void MidiCntrState::sendNrpn (int number, int value)
{
    if (ports == nullptr)
        return;

    const auto status = MIDI_PORTS_Control::channelStatus (0xb0, midiChannel.load());

    if (status < 0)
        return;

    {
        const juce::ScopedLock sl (sendLock);
        drainRealtimeSends (true);
        sendBuffer.clear();
        addFullNrpn (sendBuffer, status, number, value);

        // The synthesizer now holds this number as its current NRPN, so the
        // next parameter NRPN must name its own number again: without that, a
        // lone controller 38 would change this (global) parameter instead.
        if (ports->sendNow (sendBuffer) == SendResult::sent)
            lastNrpnIndexSent = -1;
    }

    tryDrainRealtimeSends();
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

    sendController (bankSelectController, bank);
    sendShortMessage (MIDI_PORTS_Control::programChangeMessage (midiChannel.load(), program));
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
