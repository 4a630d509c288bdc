#pragma once

#include <juce_core/juce_core.h>

// A queue of plain values with a fixed capacity, allocated once: appending
// never allocates, so the audio and MIDI input threads may append. Not
// thread-safe by itself; its owner guards it (the model's lock).
template <typename Value>
class BoundedQueue
{
public:
    explicit BoundedQueue (int capacityToUse) : capacity (capacityToUse)
    {
        values.calloc ((size_t) capacity);
    }

    int size() const noexcept        { return count; }
    int getCapacity() const noexcept { return capacity; }
    bool isFull() const noexcept     { return count >= capacity; }
    Value operator[] (int index) const noexcept { return juce::isPositiveAndBelow (index, count) ? values[index] : Value(); }

    // False (nothing changes) when the queue is full.
    bool append (Value value) noexcept
    {
        if (isFull())
            return false;

        values[count++] = value;
        return true;
    }

    // Moves every value to the end of `destination`, oldest first, and empties
    // the queue (the consumer's thread pays for any allocation).
    void takeAll (juce::Array<Value>& destination)
    {
        destination.addArray (values.get(), count);
        count = 0;
    }

    // Keeps the values for which `keep` answers true, in their order. `keep` is
    // asked from the newest value to the oldest, so it can keep the latest of a kind.
    template <typename KeepFunction>
    void keepOnly (KeepFunction&& keep) noexcept
    {
        int write = count;

        for (int read = count; --read >= 0;)
            if (keep (values[read]))
                values[--write] = values[read];

        count -= write;
        std::memmove (values.get(), values.get() + write, sizeof (Value) * (size_t) count);
    }

private:
    const int capacity;
    juce::HeapBlock<Value> values;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE (BoundedQueue)
};
