/*
 * Stands in for the system's MIDI devices: one shared State holds the device list, and every
 * backend and port holds that State by shared_ptr, so it lives as long as any of them. The backend
 * lists the devices and opens ports on them, registering each open port on its Device. Bytes sent
 * from a device are queued on the open input port and handed to the plug-in's callback on that
 * port's own thread. A plug-in write goes through State::transmit, which waits out any wedge and
 * wire time, records a WireEvent and calls the device's receiver. The busy counter and
 * MidiSender::allIdle together tell waitUntilQuiet when nothing is still in flight.
 */
#include "LoopbackMidi.h"

#include "MidiSender.h"

#include <algorithm>
#include <deque>

class LoopbackInputPort;
class LoopbackOutputPort;

// The state lock guards the device list, nextId, the gate and each Device's plain fields; the
// atomics are read without it, and wireLock only serialises writes.
struct LoopbackMidi::State
{
    struct Device
    {
        juce::String name, identifier;
        bool isInput = true;
        SysexDelivery delivery = SysexDelivery::whole;
        int pieceSize = 128;
        Receiver receiver;
        std::vector<WireEvent> wire;
        // Not owned: set by the backend when a port opens, and cleared by that port's destructor
        // only while it still points at that port.
        LoopbackInputPort* openInput = nullptr;
        LoopbackOutputPort* openOutput = nullptr;

        // The wire at a set speed: one message at a time, each for its length.
        std::atomic<int> bytesPerSecond { 0 };
        std::atomic<int> bytesOnTheWire { 0 };
        juce::CriticalSection wireLock;
    };

    using DevicePtr = std::shared_ptr<Device>;

    // Returns the first device added with this name and direction, or null when there is none.
    DevicePtr find (const juce::String& name, bool isInput) const
    {
        const juce::ScopedLock sl (lock);

        for (auto& device : devices)
            if (device->isInput == isInput && device->name == name)
                return device;

        return {};
    }

    DevicePtr findById (const juce::String& identifier, bool isInput) const
    {
        const juce::ScopedLock sl (lock);

        for (auto& device : devices)
            if (device->isInput == isInput && device->identifier == identifier)
                return device;

        return {};
    }

    // Runs on the writer's thread. The wedge wait comes first, so a held write counts in
    // writesHeld but not yet in bytesOnTheWire. Example at 3125 bytes per second: a 3-byte note
    // holds the writer for 0.96 ms, a 1000-byte SysEx for 320 ms, slept in steps of 1 ms.
    void transmit (Device& device, const juce::uint8* data, int size)
    {
        // A wedged driver keeps the writer until it is let go.
        if (wedged)
        {
            ++writesHeld;

            while (wedged)
                juce::Thread::sleep (1);

            --writesHeld;
        }

        // Held through deliver as well, so there is one message on the wire at a time and
        // receivers are called one after another for each device.
        const juce::ScopedLock wire (device.wireLock);
        device.bytesOnTheWire = size;
        const auto start = juce::Time::getMillisecondCounterHiRes();

        if (const auto rate = device.bytesPerSecond.load(); rate > 0)
        {
            const auto until = start + size * 1000.0 / rate;

            while (juce::Time::getMillisecondCounterHiRes() < until)
                juce::Thread::sleep (1);
        }

        device.bytesOnTheWire = 0;
        deliver (device, data, size, start);
    }

    // Records the event with the time the wire was taken and the time it came free, then copies
    // the receiver under the lock so setReceiver can swap it safely while a call is running.
    void deliver (Device& device, const juce::uint8* data, int size, double start)
    {
        Receiver receiver;
        {
            const juce::ScopedLock sl (lock);
            device.wire.push_back ({ WireEvent::direct, Bytes (data, data + size), start,
                                     juce::Time::getMillisecondCounterHiRes() });
            receiver = device.receiver;
        }

        // Outside the lock: the receiver may answer through another device.
        if (receiver)
            receiver (data, size);
    }

    mutable juce::CriticalSection lock;
    std::vector<DevicePtr> devices;
    int nextId = 1;
    // Raised by push and lowered after the callback returns or when stop drops queued items.
    std::atomic<int> busy { 0 };     // items on their way into the plug-in
    std::atomic<bool> wedged { false };
    std::atomic<int> writesHeld { 0 };
    // Copied under the lock and called without it by openOutput.
    std::function<void()> outputOpenGate;
};

using State = LoopbackMidi::State;

//==============================================================================
class LoopbackInputPort final : public MidiInputPort,
                                private juce::Thread
{
public:
    struct Item
    {
        // True for a growing prefix of a SysEx, sent through handlePartialSysexMessage instead of
        // as a whole message.
        bool partial = false;
        LoopbackMidi::Bytes bytes;
    };

    LoopbackInputPort (std::shared_ptr<State> s, State::DevicePtr d, juce::MidiInputCallback* cb)
        : juce::Thread ("Loopback MIDI input"), state (std::move (s)), device (std::move (d)), callback (cb)
    {
    }

    // The thread is stopped before unregistering, so no callback runs once the port is gone.
    ~LoopbackInputPort() override
    {
        stop();
        const juce::ScopedLock sl (state->lock);

        if (device->openInput == this)
            device->openInput = nullptr;
    }

    void start() override
    {
        {
            const juce::ScopedLock sl (queueLock);
            started = true;
        }

        startThread();
    }

    // Clearing started first refuses new pushes; the leftover items are then dropped and taken off
    // busy, so waitUntilQuiet does not wait for items that will never arrive.
    void stop() override
    {
        {
            const juce::ScopedLock sl (queueLock);
            started = false;
        }

        signalThreadShouldExit();
        notify();
        stopThread (5000);

        const juce::ScopedLock sl (queueLock);
        state->busy -= (int) queue.size();
        queue.clear();
    }

    // False, with nothing queued, until start is called or after stop.
    bool push (Item item)
    {
        const juce::ScopedLock sl (queueLock);

        if (! started)
            return false;

        ++state->busy;
        queue.push_back (std::move (item));
        notify();
        return true;
    }

private:
    // Takes one item at a time under queueLock and calls the callback without it, so a callback
    // that sends never blocks push. With an empty queue it waits up to 50 ms, or less when push
    // notifies it.
    void run() override
    {
        while (! threadShouldExit())
        {
            Item item;
            bool have = false;
            {
                const juce::ScopedLock sl (queueLock);

                if (! queue.empty())
                {
                    item = std::move (queue.front());
                    queue.pop_front();
                    have = true;
                }
            }

            if (! have)
            {
                wait (50);
                continue;
            }

            // The callback's time stamp is in seconds.
            const auto time = juce::Time::getMillisecondCounterHiRes() * 0.001;

            if (item.partial)
                callback->handlePartialSysexMessage (nullptr, item.bytes.data(), (int) item.bytes.size(), time);
            else
                callback->handleIncomingMidiMessage (nullptr, juce::MidiMessage (item.bytes.data(), (int) item.bytes.size(), time));

            // Lowered only after the callback has returned, so a running callback still counts as
            // busy.
            --state->busy;
        }
    }

    std::shared_ptr<State> state;
    State::DevicePtr device;
    juce::MidiInputCallback* callback;
    juce::CriticalSection queueLock;
    std::deque<Item> queue;
    bool started = false;
};

//==============================================================================
// An output as the system's driver has it: a write returns once the bytes
// are through (at the wire's speed, when one is set).
class LoopbackOutputPort final : public MidiOutputPort
{
public:
    LoopbackOutputPort (std::shared_ptr<State> s, State::DevicePtr d)
        : state (std::move (s)), device (std::move (d))
    {
    }

    ~LoopbackOutputPort() override
    {
        const juce::ScopedLock sl (state->lock);

        if (device->openOutput == this)
            device->openOutput = nullptr;
    }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        // Blocks the caller for the wedge and for the message's time on the wire.
        state->transmit (*device, message.getRawData(), message.getRawDataSize());
    }

private:
    std::shared_ptr<State> state;
    State::DevicePtr device;
};

//==============================================================================
namespace
{
class LoopbackBackend final : public MidiBackend
{
public:
    explicit LoopbackBackend (std::shared_ptr<State> s) : state (std::move (s)) {}

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override  { return list (true); }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return list (false); }

    // Null for an unknown identifier, a null callback or an input that is already open. The port
    // is returned unstarted, so sends are dropped until start.
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override
    {
        auto device = state->findById (identifier, true);

        if (device == nullptr || callback == nullptr)
            return {};

        const juce::ScopedLock sl (state->lock);

        if (device->openInput != nullptr)   // one opener at a time, as on the real system
            return {};

        auto port = std::make_unique<LoopbackInputPort> (state, device, callback);
        device->openInput = port.get();
        return port;
    }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
    {
        std::function<void()> gate;
        {
            const juce::ScopedLock sl (state->lock);
            gate = state->outputOpenGate;
        }

        // Called before the look-up and without the lock, so a slow gate delays only this opener.
        if (gate)
            gate();

        auto device = state->findById (identifier, false);

        if (device == nullptr)
            return {};

        const juce::ScopedLock sl (state->lock);

        if (device->openOutput != nullptr)
            return {};

        auto port = std::make_unique<LoopbackOutputPort> (state, device);
        device->openOutput = port.get();
        return port;
    }

private:
    // Devices come in the order they were added, each with its name and identifier.
    juce::Array<juce::MidiDeviceInfo> list (bool inputs) const
    {
        juce::Array<juce::MidiDeviceInfo> result;
        const juce::ScopedLock sl (state->lock);

        for (auto& device : state->devices)
            if (device->isInput == inputs)
                result.add ({ device->name, device->identifier });

        return result;
    }

    std::shared_ptr<State> state;
};
}

//==============================================================================
LoopbackMidi::LoopbackMidi() : state (std::make_shared<State>()) {}
LoopbackMidi::~LoopbackMidi() = default;

void LoopbackMidi::addInputDevice (const juce::String& name)
{
    auto device = std::make_shared<State::Device>();
    device->name = name;
    device->isInput = true;

    const juce::ScopedLock sl (state->lock);
    // One counter serves both directions and never goes back: a first input gets "loopback-in-1"
    // and a next output "loopback-out-2". Identifiers of removed devices are not handed out again.
    device->identifier = "loopback-in-" + juce::String (state->nextId++);
    state->devices.push_back (device);
}

void LoopbackMidi::addOutputDevice (const juce::String& name, Receiver receiver)
{
    auto device = std::make_shared<State::Device>();
    device->name = name;
    device->isInput = false;
    device->receiver = std::move (receiver);

    const juce::ScopedLock sl (state->lock);
    device->identifier = "loopback-out-" + juce::String (state->nextId++);
    state->devices.push_back (device);
}

void LoopbackMidi::setOutputOpenGate (std::function<void()> gate)
{
    const juce::ScopedLock sl (state->lock);
    state->outputOpenGate = std::move (gate);
}

void LoopbackMidi::setReceiver (const juce::String& outputName, Receiver receiver)
{
    if (auto device = state->find (outputName, false))
    {
        const juce::ScopedLock sl (state->lock);
        device->receiver = std::move (receiver);
    }
}

namespace
{
void removeDevice (State& state, const juce::String& name, bool isInput)
{
    const juce::ScopedLock sl (state.lock);
    auto& devices = state.devices;
    // Removes every device with this name and direction. Ports already open keep their DevicePtr
    // and go on working on the detached device.
    devices.erase (std::remove_if (devices.begin(), devices.end(),
                                   [&] (const State::DevicePtr& d) { return d->isInput == isInput && d->name == name; }),
                   devices.end());
}
}

void LoopbackMidi::removeInputDevice (const juce::String& name)  { removeDevice (*state, name, true); }
void LoopbackMidi::removeOutputDevice (const juce::String& name) { removeDevice (*state, name, false); }

void LoopbackMidi::setSysexDelivery (const juce::String& inputName, SysexDelivery mode, int pieceSize)
{
    if (auto device = state->find (inputName, true))
    {
        const juce::ScopedLock sl (state->lock);
        device->delivery = mode;
        // A piece size of 0 or less becomes 1.
        device->pieceSize = juce::jmax (1, pieceSize);
    }
}

// Only a SysEx longer than pieceSize is cut. Example with 128 and a 300-byte SysEx: pieces pushes
// 0–128, 128–256 and 256–300; partialThenWhole pushes partial prefixes of 128 and 256 bytes, then
// all 300 as a whole message. A 128-byte SysEx, or any other message, goes whole.
bool LoopbackMidi::sendFromDevice (const juce::String& inputName, const void* data, int size)
{
    auto device = state->find (inputName, true);

    if (device == nullptr || data == nullptr || size <= 0)
        return false;

    // The port stays registered while the state lock is held, so it cannot
    // be deleted between the look-up and the push.
    const juce::ScopedLock sl (state->lock);
    auto* port = device->openInput;

    if (port == nullptr)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const bool longSysex = bytes[0] == 0xf0 && size > device->pieceSize;

    if (! longSysex || device->delivery == SysexDelivery::whole)
        return port->push ({ false, Bytes (bytes, bytes + size) });

    bool delivered = true;

    if (device->delivery == SysexDelivery::pieces)
    {
        for (int start = 0; start < size; start += device->pieceSize)
        {
            const auto end = juce::jmin (size, start + device->pieceSize);
            // The push comes first in the condition, so every piece is still offered after one is
            // refused; the result is false if any was refused.
            delivered = port->push ({ false, Bytes (bytes + start, bytes + end) }) && delivered;
        }

        return delivered;
    }

    for (int soFar = device->pieceSize; soFar < size; soFar += device->pieceSize)
        delivered = port->push ({ true, Bytes (bytes, bytes + soFar) }) && delivered;

    return port->push ({ false, Bytes (bytes, bytes + size) }) && delivered;
}

bool LoopbackMidi::isInputOpen (const juce::String& name) const
{
    // True once a port is open, whether or not it has been started.
    auto device = state->find (name, true);
    const juce::ScopedLock sl (state->lock);
    return device != nullptr && device->openInput != nullptr;
}

bool LoopbackMidi::isOutputOpen (const juce::String& name) const
{
    auto device = state->find (name, false);
    const juce::ScopedLock sl (state->lock);
    return device != nullptr && device->openOutput != nullptr;
}

std::vector<LoopbackMidi::WireEvent> LoopbackMidi::getWire (const juce::String& outputName) const
{
    auto device = state->find (outputName, false);
    const juce::ScopedLock sl (state->lock);
    return device != nullptr ? device->wire : std::vector<WireEvent>();
}

std::vector<LoopbackMidi::Bytes> LoopbackMidi::getTransmitted (const juce::String& outputName) const
{
    std::vector<Bytes> result;

    // Only the bytes of each event are kept, in the order they were written.
    for (auto& event : getWire (outputName))
        result.push_back (event.bytes);

    return result;
}

void LoopbackMidi::clearWire (const juce::String& outputName)
{
    if (auto device = state->find (outputName, false))
    {
        const juce::ScopedLock sl (state->lock);
        device->wire.clear();
    }
}

void LoopbackMidi::wedgeOutputs (bool wedge)
{
    state->wedged = wedge;
}

int LoopbackMidi::writesHeldByTheWedge() const
{
    return state->writesHeld.load();
}

int LoopbackMidi::bytesOnTheWire (const juce::String& outputName) const
{
    auto device = state->find (outputName, false);
    // Read without the lock; 0 as well for an unknown output.
    return device != nullptr ? device->bytesOnTheWire.load() : 0;
}

void LoopbackMidi::setWireSpeed (const juce::String& outputName, int bytesPerSecond)
{
    if (auto device = state->find (outputName, false))
        device->bytesPerSecond = juce::jmax (0, bytesPerSecond);
}

// Quiet must hold on three checks in a row, about 1 ms apart, so the short gap between one item
// finishing and the next being queued does not count as quiet. A timeout of 0 returns false at
// once.
bool LoopbackMidi::waitUntilQuiet (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    int quietChecks = 0;

    while (juce::Time::getMillisecondCounter() < deadline)
    {
        quietChecks = state->busy.load() == 0 && MidiSender::allIdle() ? quietChecks + 1 : 0;

        if (quietChecks >= 3)
            return true;

        juce::Thread::sleep (1);
    }

    return false;
}

std::unique_ptr<MidiBackend> LoopbackMidi::createBackend()
{
    // Each backend shares this loopback's State, so its devices and ports are the ones this object
    // controls.
    return std::make_unique<LoopbackBackend> (state);
}

//==============================================================================
ScopedLoopbackMidi::ScopedLoopbackMidi (LoopbackMidi& midi)
{
    // The factory keeps a reference to midi, which must outlive this object; the destructor puts
    // back an empty factory.
    MidiBackend::setFactoryForTesting ([&midi] { return midi.createBackend(); });
}

ScopedLoopbackMidi::~ScopedLoopbackMidi()
{
    MidiBackend::setFactoryForTesting ({});
}
