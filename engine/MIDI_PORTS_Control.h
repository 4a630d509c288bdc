#pragma once

#include "MidiBackend.h"
#include "ShortMidiMessage.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

enum class MidiDirection
{
    input,
    output
};

// One device of a kept device list, with the port opened on it, if any.
// Releasing the last reference closes what it holds.
class MidiDeviceListEntry : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    explicit MidiDeviceListEntry (const juce::MidiDeviceInfo& info)
        : name (info.name), identifier (info.identifier) {}

    ~MidiDeviceListEntry() override;

    juce::String name;
    juce::String identifier;
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;

private:
    JUCE_DECLARE_NON_COPYABLE (MidiDeviceListEntry)
};

// The plug-in's own MIDI input and output to the synthesizer, the lists of
// available devices and every sending path. Channel messages and SysEx of up
// to 256 bytes go through the output's background sending thread; longer
// SysEx goes straight to the device in 256-byte slices while that thread is
// stopped, so nothing else can land in the middle of a dump. A closed output
// drops whatever is sent.
//
// Threads: sending is called from the message, audio and MIDI input threads;
// opening, closing and refreshing run on the message thread.
class MIDI_PORTS_Control : public juce::Component,
                           private juce::Timer
{
public:
    static constexpr int maxQueuedSysexBytes = 256;
    static constexpr int sendingThreadStopTimeoutMs = 5000;

    MIDI_PORTS_Control();
    explicit MIDI_PORTS_Control (std::unique_ptr<MidiBackend> deviceBackend);
    ~MIDI_PORTS_Control() override;

    //==============================================================================
    // Device lists.
    juce::Array<juce::MidiDeviceInfo> getAvailableDevices (MidiDirection direction);
    void refreshInputNames();
    void refreshOutputNames();
    bool deviceListChanged (const juce::Array<juce::MidiDeviceInfo>& available, MidiDirection direction) const;
    void updateDeviceList (MidiDirection direction);

    // Opens the device of kept entry `index` (the model's openPort does the
    // bookkeeping of the choice). Returns true when a device was opened.
    bool openInputEntry (int index, juce::MidiInputCallback* callback);
    bool openOutputEntry (int index);

    void closePort (MidiDirection direction, int index);

    //==============================================================================
    // Sending. Every sender does nothing while the output is closed.
    enum class SendResult { sent, dropped, busy };

    SendResult sendNow (const juce::MidiBuffer& buffer);
    // Never waits: busy (nothing sent) while the output is being switched.
    SendResult trySendNow (const juce::MidiBuffer& buffer);
    void sendSysex (juce::MemoryBlock block);

    void sendController (int channel, int controller, int value);
    void sendProgramChange (int channel, int program);
    void sendPitchBend (int channel, int value14);
    void sendPolyAftertouch (int channel, int note, int value);
    void sendChannelPressure (int channel, int value);
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);

    // The status byte of a channel message kind (0x80..0xE0) on channel
    // 1..16, a channel of 0 going out on 1; -1 for a channel that is refused.
    static int channelStatus (int kind, int channel) noexcept;

    // The channel messages the senders above send (empty when they send nothing).
    static ShortMidiMessage controllerMessage (int channel, int controller, int value) noexcept;
    static ShortMidiMessage programChangeMessage (int channel, int program) noexcept;
    static ShortMidiMessage pitchBendMessage (int channel, int value14) noexcept;
    static ShortMidiMessage polyAftertouchMessage (int channel, int note, int value) noexcept;
    static ShortMidiMessage channelPressureMessage (int channel, int value) noexcept;
    static ShortMidiMessage noteOnMessage (int channel, int note, int velocity) noexcept;
    static ShortMidiMessage noteOffMessage (int channel, int note) noexcept;

    bool isOutputOpen() const noexcept { return outputOpen.load(); }
    bool isInputOpen() const noexcept  { return inputOpen.load(); }

    //==============================================================================
    int outputIndex = -1;   // position of the opened output in keptOutputs
    int inputIndex = -1;    // position of the opened input in keptInputs
    juce::ReferenceCountedArray<MidiDeviceListEntry> keptInputs;
    juce::ReferenceCountedArray<MidiDeviceListEntry> keptOutputs;
    juce::StringArray inputNames;    // available inputs as of the last refresh
    juce::StringArray outputNames;
    std::atomic<bool> inputOpen { false };
    std::atomic<bool> outputOpen { false };
    int SysexChunkMode = 0;          // kept for the ports file; sending ignores it

private:
    void timerCallback() override {}
    void sendAlone (const juce::MidiMessage& message);
    void sendAlone (const ShortMidiMessage& message);
    SendResult sendLocked (const juce::MidiBuffer& buffer);
    void sendSysexInSlices (const juce::uint8* data, size_t size);
    void releaseOtherOutputs (const MidiDeviceListEntry* keep);

    std::unique_ptr<MidiBackend> backend;

    // Senders hold it for reading; replacing or closing the output holds it
    // for writing, so no sender ever uses an output that is being deleted.
    juce::ReadWriteLock outputLock;
    MidiOutputPort* activeOutput = nullptr;

    // Long SysEx from two threads must not interleave their slices.
    juce::CriticalSection longSysexLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_PORTS_Control)
};
