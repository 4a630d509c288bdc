#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// What the audio thread sends to the synthesizer, on its way to the port.
// The audio thread must never wait for the port (switching outputs holds it
// while devices close and open), so its sends wait here, in order, until the
// port is free: a bounded lock-free queue with one producer at a time (the
// host serialises an instance's audio processing). Whoever next gets the
// port sends them first: the audio thread itself when it can (at its send
// or at the next block), any other sender before its own message, and the
// port switch when it is done.
class RealtimeSendQueue
{
public:
    struct Item
    {
        enum Kind : juce::uint8 { message, parameterNrpn };

        Kind kind = message;
        juce::uint8 size = 0;            // message: its bytes
        juce::uint8 bytes[3] {};
        int index = 0;                   // parameterNrpn: ParameterIndex and value
        int value = 0;
    };

    // Room for every change of a long port switch under heavy automation.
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
