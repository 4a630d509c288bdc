#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

// The seam between the port controller and the machine's MIDI devices.
// The product uses the system's devices through JUCE's MidiInput and
// MidiOutput; tests install an in-memory implementation instead, because the
// machines that build and test the plug-in have no MIDI devices.

// An opened input device. It calls its MidiInputCallback on its own thread
// between start() and stop(); deleting it stops it first.
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// An opened output device. The plug-in writes every message straight to it
// from its own sending thread (MidiSender); the device's background sending
// thread, which drops messages stamped too far in the past, is never started.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    // Sends from the calling thread; may take the message's time on the wire.
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};

class MidiBackend
{
public:
    virtual ~MidiBackend() = default;

    // The devices available now, in the system's order.
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() = 0;

    // Null when the device cannot be opened. An input is opened stopped.
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier,
                                                      juce::MidiInputCallback* callback) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;

    // The backend a new port controller uses: the installed test factory's,
    // or the system's devices when none is installed.
    static std::unique_ptr<MidiBackend> create();
    static std::unique_ptr<MidiBackend> createSystemBackend();

    // Tests replace the devices for every port controller created afterwards;
    // an empty factory restores the system's devices.
    using Factory = std::function<std::unique_ptr<MidiBackend>()>;
    static void setFactoryForTesting (Factory factory);
};
