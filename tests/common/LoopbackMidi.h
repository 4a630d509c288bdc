#pragma once

#include "MidiBackend.h"

#include <functional>
#include <memory>
#include <vector>

// An in-memory stand-in for the machine's MIDI devices, installed in place
// of the system's through MidiBackend's test factory. It behaves like a
// device driver: an opened input calls its MidiInputCallback on its own
// thread, a write to an opened output returns once the bytes are through
// (taking their time on the wire when a speed is set), and a long SysEx
// coming from a device reaches the plug-in whole or cut into pieces, as a
// driver may cut it.
//
// Device names seen by the plug-in: inputs are what devices send into the
// plug-in, outputs are where the plug-in's messages go.
class LoopbackMidi
{
public:
    using Bytes = std::vector<juce::uint8>;

    // Called with every message a plug-in output transmits, on the thread
    // that wrote it.
    using Receiver = std::function<void (const juce::uint8* data, int size)>;

    enum class SysexDelivery
    {
        whole,              // one handleIncomingMidiMessage with the whole message
        pieces,             // successive handleIncomingMidiMessage calls, piece by piece
        partialThenWhole    // handlePartialSysexMessage as bytes come in, then the whole
    };

    // What went out on an output, in order: each message written to it.
    struct WireEvent
    {
        enum Kind { direct };
        Kind kind;
        Bytes bytes;
        double startMs = 0.0, endMs = 0.0;   // on the wire from, until (the millisecond counter)
    };

    LoopbackMidi();
    ~LoopbackMidi();

    //=======================================================================
    void addInputDevice (const juce::String& name);
    void addOutputDevice (const juce::String& name, Receiver receiver = {});
    void setReceiver (const juce::String& outputName, Receiver receiver);
    void removeInputDevice (const juce::String& name);    // unplugged
    void removeOutputDevice (const juce::String& name);

    // How a long SysEx from this device is delivered (pieces of pieceSize bytes).
    void setSysexDelivery (const juce::String& inputName, SysexDelivery mode, int pieceSize = 128);

    // The device sends bytes into the plug-in. Dropped (false) when no
    // plug-in input is open and started on it, as on a real port.
    bool sendFromDevice (const juce::String& inputName, const void* data, int size);
    bool sendFromDevice (const juce::String& inputName, const Bytes& bytes)
    {
        return sendFromDevice (inputName, bytes.data(), (int) bytes.size());
    }

    //=======================================================================
    bool isInputOpen (const juce::String& name) const;
    bool isOutputOpen (const juce::String& name) const;

    std::vector<WireEvent> getWire (const juce::String& outputName) const;
    std::vector<Bytes> getTransmitted (const juce::String& outputName) const;
    void clearWire (const juce::String& outputName);

    // A wedged driver: every write to an output waits until it is let go.
    void wedgeOutputs (bool wedge);
    // The writes waiting in the wedge now.
    int writesHeldByTheWedge() const;

    // An output whose wire carries `bytesPerSecond` (3125 for 5-pin MIDI;
    // 0, the default, takes no time). Each message then occupies the wire
    // for its length, keeping its writer that long, as the system's driver
    // does with a long message.
    void setWireSpeed (const juce::String& outputName, int bytesPerSecond);
    // The length of the message on an output's wire now; 0 when none.
    int bytesOnTheWire (const juce::String& outputName) const;

    // Called on the opener's thread each time an output is opened, before it
    // opens (a device that takes its time to open); empty for none.
    void setOutputOpenGate (std::function<void()> gate);

    // Waits until nothing is on its way anywhere (the plug-in's senders,
    // input queues, callbacks running). False when that did not happen in time.
    bool waitUntilQuiet (int timeoutMs = 60000);

    std::unique_ptr<MidiBackend> createBackend();

    struct State;

private:
    std::shared_ptr<State> state;
};

// Installs a loopback as the devices of every port controller created while
// it exists.
class ScopedLoopbackMidi
{
public:
    explicit ScopedLoopbackMidi (LoopbackMidi& midi);
    ~ScopedLoopbackMidi();
};
