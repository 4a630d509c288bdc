#include "MIDI_PORTS_Control.h"

#include <algorithm>

MidiDeviceListEntry::~MidiDeviceListEntry()
{
    // The input first: no callback may arrive while the rest is released.
    input.reset();
    output.reset();
}

//==============================================================================
MIDI_PORTS_Control::MIDI_PORTS_Control()
    : MIDI_PORTS_Control (MidiBackend::create())
{
}

MIDI_PORTS_Control::MIDI_PORTS_Control (std::unique_ptr<MidiBackend> deviceBackend)
    : backend (std::move (deviceBackend))
{
    if (backend == nullptr)
        backend = MidiBackend::createSystemBackend();

    sender = std::make_unique<MidiSender> ([out = sending] (const juce::uint8* data, int size) { return out->write (data, size); });
}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    stopTimer();

    // What was sent last (notes ending, say) still goes out before the output
    // closes. A driver that never returns is given up on after the sender's
    // bound: a plug-in unload must end, and its thread is never killed.
    sender.reset();

    for (auto* entry : keptInputs)
        entry->input.reset();

    {
        const juce::ScopedLock sl (sending->lock);
        sending->active = nullptr;
        outputOpen = false;

        // The device of a slice the driver never gave back stays open for
        // good: the driver may still return into it, and it cannot be closed
        // safely before (nor once the framework is gone).
        const auto close = [held = sending->inHand] (std::unique_ptr<MidiOutputPort>& port) {
            if (port != nullptr && port.get() == held)
                keepForGood (std::move (port));

            port.reset();
        };

        for (auto* entry : keptOutputs)
            close (entry->output);

        for (auto& port : retiredOutputs)
            close (port);

        retiredOutputs.clear();
    }

    inputOpen = false;
    keptInputs.clear();
    keptOutputs.clear();
}

void MIDI_PORTS_Control::keepForGood (std::unique_ptr<MidiOutputPort> port)
{
    // Never destroyed, not even when the process ends.
    static juce::SpinLock lock;
    static auto* kept = new std::vector<std::unique_ptr<MidiOutputPort>>();
    const juce::SpinLock::ScopedLockType sl (lock);
    kept->push_back (std::move (port));
}

//==============================================================================
juce::Array<juce::MidiDeviceInfo> MIDI_PORTS_Control::getAvailableDevices (MidiDirection direction)
{
    return direction == MidiDirection::input ? backend->getAvailableInputs()
                                             : backend->getAvailableOutputs();
}

namespace
{
juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;

    for (const auto& device : devices)
        names.add (device.name);

    return names;
}
}

void MIDI_PORTS_Control::refreshInputNames()
{
    inputNames = namesOf (backend->getAvailableInputs());
}

void MIDI_PORTS_Control::refreshOutputNames()
{
    outputNames = namesOf (backend->getAvailableOutputs());
}

bool MIDI_PORTS_Control::deviceListChanged (const juce::Array<juce::MidiDeviceInfo>& available,
                                            MidiDirection direction) const
{
    const auto& kept = direction == MidiDirection::input ? keptInputs : keptOutputs;

    if (available.size() != kept.size())
        return true;

    for (int i = 0; i < available.size(); ++i)
        if (available.getReference (i).name != kept.getUnchecked (i)->name
            || available.getReference (i).identifier != kept.getUnchecked (i)->identifier)
            return true;

    return false;
}

void MIDI_PORTS_Control::updateDeviceList (MidiDirection direction)
{
    const auto available = getAvailableDevices (direction);

    if (! deviceListChanged (available, direction))
        return;

    const bool isInput = direction == MidiDirection::input;
    auto& kept = isInput ? keptInputs : keptOutputs;

    // Devices still present keep their entries, and with them their open ports.
    juce::ReferenceCountedArray<MidiDeviceListEntry> newList;

    for (const auto& device : available)
    {
        MidiDeviceListEntry::Ptr entry;

        for (auto* old : kept)
            if (old->name == device.name && old->identifier == device.identifier && ! newList.contains (old))
            {
                entry = old;
                break;
            }

        newList.add (entry != nullptr ? entry : MidiDeviceListEntry::Ptr (new MidiDeviceListEntry (device)));
    }

    if (isInput)
    {
        const MidiDeviceListEntry* openEntry = (inputOpen && juce::isPositiveAndBelow (inputIndex, kept.size()))
                                                   ? kept.getObjectPointerUnchecked (inputIndex) : nullptr;
        kept.swapWith (newList);
        inputIndex = openEntry != nullptr ? kept.indexOf (openEntry) : -1;

        if (inputIndex < 0)
            inputOpen = false;

        newList.clear();   // entries of devices that are gone close their ports here
        return;
    }

    // Outputs are swapped under the lock: a released entry may hold the
    // output the sender is using.
    const juce::ScopedLock sl (sending->lock);
    kept.swapWith (newList);
    outputIndex = -1;

    for (int i = 0; i < kept.size(); ++i)
        if (sending->active != nullptr && kept.getUnchecked (i)->output.get() == sending->active)
            outputIndex = i;

    if (outputIndex < 0)
    {
        sending->active = nullptr;
        outputOpen = false;
    }

    for (auto* gone : newList)
        if (! kept.contains (gone))
            releaseOutput (gone->output);

    newList.clear();
}

//==============================================================================
bool MIDI_PORTS_Control::openInputEntry (int index, juce::MidiInputCallback* callback)
{
    inputIndex = -1;
    inputOpen = false;
    refreshInputNames();

    if (! juce::isPositiveAndBelow (index, keptInputs.size()))
        return false;

    auto* entry = keptInputs.getObjectPointerUnchecked (index);
    entry->input.reset();
    entry->input = backend->openInput (entry->identifier, callback);

    if (entry->input == nullptr)
        return false;

    inputOpen = true;
    entry->input->start();
    inputIndex = index;
    return true;
}

void MIDI_PORTS_Control::releaseOtherOutputs (const MidiDeviceListEntry* keep)
{
    // Many systems give an output to one program at a time: a device that is
    // no longer used is handed back instead of being kept open.
    for (auto* entry : keptOutputs)
        if (entry != keep)
            releaseOutput (entry->output);
}

void MIDI_PORTS_Control::releaseOutput (std::unique_ptr<MidiOutputPort>& port)
{
    // Under the sending lock. Closing a device while a write to it is in the
    // driver's hands is not safe, and waiting for that write would hold the
    // message thread for the wire, or for good with a driver that does not
    // return: such an output is kept aside and closed once its write returned.
    if (port != nullptr && port.get() == sending->inHand)
    {
        retiredOutputs.push_back (std::move (port));
        startTimer (20);
    }

    port.reset();
}

void MIDI_PORTS_Control::closeRetiredOutputs()
{
    std::vector<std::unique_ptr<MidiOutputPort>> closing;
    bool allClosed = false;
    {
        const juce::ScopedLock sl (sending->lock);

        for (auto& port : retiredOutputs)
            if (port.get() != sending->inHand)
                closing.push_back (std::move (port));

        retiredOutputs.erase (std::remove (retiredOutputs.begin(), retiredOutputs.end(), nullptr), retiredOutputs.end());
        allClosed = retiredOutputs.empty();
    }

    if (allClosed)
        stopTimer();

    // Outside the lock: the sender may go on writing to the new output meanwhile.
    closing.clear();
}

void MIDI_PORTS_Control::timerCallback()
{
    closeRetiredOutputs();
}

bool MIDI_PORTS_Control::openOutputEntry (int index)
{
    refreshOutputNames();
    closeRetiredOutputs();   // a device switched away from a moment ago may be picked again

    // What the audio thread hands over from now on finds the sender running.
    sender->start();
    outputOpening = true;
    const juce::ScopeGuard opened { [this] { outputOpening = false; } };

    const juce::ScopedLock sl (sending->lock);
    outputIndex = -1;
    outputOpen = false;
    sending->active = nullptr;

    auto* entry = juce::isPositiveAndBelow (index, keptOutputs.size()) ? keptOutputs.getObjectPointerUnchecked (index) : nullptr;
    releaseOtherOutputs (entry);

    if (entry == nullptr)
        return false;

    // A device the sender is writing to now is not opened a second time: it
    // stays, and what follows goes to it once that write returned (a message
    // cut short by the switch is not continued, as on any switch).
    if (entry->output != nullptr && entry->output.get() == sending->inHand)
    {
        sending->active = sending->inHand;
        ++sending->openings;
        outputOpen = true;
        outputIndex = index;
        return true;
    }

    entry->output.reset();
    entry->output = backend->openOutput (entry->identifier);

    if (entry->output == nullptr)
        return false;

    sending->active = entry->output.get();
    ++sending->openings;
    outputOpen = true;
    outputIndex = index;
    return true;
}

void MIDI_PORTS_Control::closePort (MidiDirection direction, int index)
{
    if (direction == MidiDirection::input)
    {
        if (! juce::isPositiveAndBelow (index, keptInputs.size()))
            return;

        auto* entry = keptInputs.getObjectPointerUnchecked (index);

        if (entry->input != nullptr)
        {
            entry->input.reset();
            inputOpen = false;
        }

        return;
    }

    const juce::ScopedLock sl (sending->lock);

    if (! juce::isPositiveAndBelow (index, keptOutputs.size()))
        return;

    auto* entry = keptOutputs.getObjectPointerUnchecked (index);

    if (entry->output != nullptr)
    {
        if (entry->output.get() == sending->active)
        {
            sending->active = nullptr;
            outputOpen = false;
        }

        releaseOutput (entry->output);
    }
}

//==============================================================================
void MIDI_PORTS_Control::post (const MidiSender::Item& item)
{
    if (outputOpen || outputOpening)
        sender->post (item);
}

void MIDI_PORTS_Control::post (MidiSender::Sysex sysex)
{
    if (outputOpen || outputOpening || sysex.whenWritten || sysex.afterPause)
        sender->post (std::move (sysex));
}

void MIDI_PORTS_Control::send (const ShortMidiMessage& message)
{
    if (message.isEmpty())
        return;

    MidiSender::Item item;
    item.kind = MidiSender::Item::message;
    item.size = (juce::uint8) message.size;
    std::copy (message.bytes, message.bytes + message.size, item.bytes);
    post (item);
}

void MIDI_PORTS_Control::sendSysex (juce::MemoryBlock block)
{
    if (! block.isEmpty())
        post (MidiSender::Sysex { std::move (block), 0, {}, {} });
}

//==============================================================================
int MIDI_PORTS_Control::channelStatus (int kind, int channel) noexcept
{
    if (channel > 16 || channel < 0)
        return -1;

    return (kind & 0xf0) | (juce::jmax (1, channel) - 1);
}

namespace
{
ShortMidiMessage shortMessage (int status, int data1, int data2 = -1) noexcept
{
    ShortMidiMessage m;

    if (status < 0)
        return m;

    m.bytes[0] = (juce::uint8) status;
    m.bytes[1] = (juce::uint8) (data1 & 0x7f);
    m.size = 2;

    if (data2 >= 0)
    {
        m.bytes[2] = (juce::uint8) (data2 & 0x7f);
        m.size = 3;
    }

    return m;
}
}

ShortMidiMessage MIDI_PORTS_Control::controllerMessage (int channel, int controller, int value) noexcept
{
    return shortMessage (channelStatus (0xb0, channel), controller, value & 0x7f);
}

ShortMidiMessage MIDI_PORTS_Control::programChangeMessage (int channel, int program) noexcept
{
    if (program < 0 || program > 127)
        return {};

    // Any channel is taken here: below 1 goes out on 1, above 16 on 16.
    return shortMessage (0xc0 | (juce::jlimit (1, 16, channel) - 1), program);
}

ShortMidiMessage MIDI_PORTS_Control::pitchBendMessage (int channel, int value14) noexcept
{
    return shortMessage (channelStatus (0xe0, channel), value14 & 0x7f, (value14 >> 7) & 0x7f);
}

ShortMidiMessage MIDI_PORTS_Control::polyAftertouchMessage (int channel, int note, int value) noexcept
{
    return shortMessage (channelStatus (0xa0, channel), note, value & 0x7f);
}

ShortMidiMessage MIDI_PORTS_Control::channelPressureMessage (int channel, int value) noexcept
{
    return shortMessage (channelStatus (0xd0, channel), value);
}

ShortMidiMessage MIDI_PORTS_Control::noteOnMessage (int channel, int note, int velocity) noexcept
{
    // A velocity beyond 7 bits goes out as the loudest, never as a note off.
    const auto vel = (velocity > 127 || (velocity & 0x80) != 0) ? 127 : juce::jmax (0, velocity);
    return shortMessage (channelStatus (0x90, channel), note, vel);
}

ShortMidiMessage MIDI_PORTS_Control::noteOffMessage (int channel, int note) noexcept
{
    return shortMessage (channelStatus (0x80, channel), note, 0);
}

void MIDI_PORTS_Control::sendController (int channel, int controller, int value)         { send (controllerMessage (channel, controller, value)); }
void MIDI_PORTS_Control::sendProgramChange (int channel, int program)                     { send (programChangeMessage (channel, program)); }
void MIDI_PORTS_Control::sendPitchBend (int channel, int value14)                         { send (pitchBendMessage (channel, value14)); }
void MIDI_PORTS_Control::sendPolyAftertouch (int channel, int note, int value)            { send (polyAftertouchMessage (channel, note, value)); }
void MIDI_PORTS_Control::sendChannelPressure (int channel, int value)                     { send (channelPressureMessage (channel, value)); }
void MIDI_PORTS_Control::sendNoteOn (int channel, int note, int velocity)                 { send (noteOnMessage (channel, note, velocity)); }
void MIDI_PORTS_Control::sendNoteOff (int channel, int note)                              { send (noteOffMessage (channel, note)); }
