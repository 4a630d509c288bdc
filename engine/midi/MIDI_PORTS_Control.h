#pragma once

#include "MidiBackend.h"
#include "MidiSender.h"
#include "SendingOutput.h"
#include "ShortMidiMessage.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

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
// available devices and the one sending path. Everything sent is handed to
// the MidiSender, whose thread alone writes to the output, in the order it
// was handed over: each message straight to the device, a SysEx longer than
// 256 bytes as consecutive raw slices of 256 bytes and a last one. The
// output's own background sending thread is not used (it drops messages
// stamped more than 200 ms in the past and forgets its queue when stopped).
// A closed output drops whatever reaches it.
//
// Threads: sending is called from the message, audio and MIDI input threads
// and never waits for the wire; opening, closing and refreshing run on the
// message thread and never wait for a write either: an output switched away
// from while the sender writes to it gets nothing more, and is closed on the
// message thread once that write has returned. A driver that never returns
// keeps it: at shutdown the sender gives up on it, and the device in hand is
// left open for good (closing it under the driver is not safe).
class MIDI_PORTS_Control : public juce::Component,
                           private juce::Timer
{
public:
    static constexpr int sysexSliceBytes = SendingOutput::sliceBytes;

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
    // Sending: handed to the sender, which writes it unless the output is
    // closed by then. While no output is open (and none is being opened) a
    // message is dropped at once; a SysEx with callbacks always goes to the
    // sender, which tells them it was not sent.
    void post (const MidiSender::Item& item);
    void post (MidiSender::Sysex sysex);
    void send (const ShortMidiMessage& message);   // nothing for an empty one
    void sendSysex (juce::MemoryBlock block);
    MidiSender& getSender() noexcept           { return *sender; }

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
    // The sender's thread, right after a write that failed: it failed because
    // the output was switched while the message was on the wire, not because
    // none was open.
    bool wasLastWriteCutShort() const noexcept { return sending->wasLastWriteCutShort(); }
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
    std::atomic<bool> outputOpening { false };   // what is sent meanwhile waits for the new output
    int SysexChunkMode = 0;          // kept for the ports file; sending ignores it

private:
    void timerCallback() override;
    void releaseOtherOutputs (const MidiDeviceListEntry* keep);
    void releaseOutput (std::unique_ptr<MidiOutputPort>& port);
    static void keepForGood (std::unique_ptr<MidiOutputPort> port);
    void closeRetiredOutputs();

    std::unique_ptr<MidiBackend> backend;

    // What the sender writes to, shared with its writer. Its lock also
    // guards the kept outputs' ports and the retired ones.
    std::shared_ptr<SendingOutput> sending = std::make_shared<SendingOutput>();
    std::vector<std::unique_ptr<MidiOutputPort>> retiredOutputs;   // released while in hand

    std::unique_ptr<MidiSender> sender;   // made last, stopped first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_PORTS_Control)
};
