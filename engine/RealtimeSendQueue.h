#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// What the audio thread sends to the synthesizer, on its way to the sender
// (MidiSender), which alone writes to the output: the audio thread must
// never wait for the port nor allocate, so its sends wait here, in order, in
// a bounded lock-free queue with one producer at a time (the host serialises
// an instance's audio processing).
class RealtimeSendQueue
{
public:
    // One channel message or one NRPN, as any thread hands it to the sender.
    struct Item
    {
        enum Kind : juce::uint8
        {
            message,         // `bytes`: a channel message of `size` bytes
            parameterNrpn,   // a program byte's NRPN: only what changed since the last one goes out
            nrpn             // a whole NRPN of another number (a global parameter)
        };

        Kind kind = message;
        juce::uint8 size = 0;
        juce::uint8 bytes[3] {};   // NRPNs: bytes[0] is the status byte (the channel's control change)
        int index = 0;             // parameterNrpn: the ParameterIndex
        int number = 0;            // NRPNs: the NRPN number
        int value = 0;             // NRPNs: the 14-bit value
        juce::uint64 order = 0;    // its place among everything sent, given by the sender
    };

    // Room for every change of a long dump under heavy automation.
    static constexpr int capacity = 8192;

    RealtimeSendQueue();

    // False when full: the item is dropped and counted.
    bool push (const Item& item) noexcept;
    bool peek (Item& item) const noexcept;
    void pop() noexcept;
    bool isEmpty() const noexcept { return fifo.getNumReady() == 0; }
    int getNumReady() const noexcept { return fifo.getNumReady(); }
    int getNumDropped() const noexcept { return dropped.load(); }

private:
    juce::AbstractFifo fifo { capacity };
    std::array<Item, (size_t) capacity> items;
    juce::SpinLock producerLock;   // uncontended unless two threads send at once
    std::atomic<int> dropped { 0 };
};
