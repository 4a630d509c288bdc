#pragma once

#include "ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The host's edits made on its audio thread (or any thread but the message
// thread), on their way to the model, which applies them on the message
// thread: host parameters 0..623 and host program changes, in the order they
// were handed over. Handing one over never waits, never allocates and never
// loses the latest edit: any number of threads may hand over at once, and
// when the queue is full an edit waits in its parameter's own place (the
// program changes share one), where a newer edit of the same parameter
// replaces it; the edits after it wait in their places too, until the
// consumer took them after everything queued before them, each at its
// place in the order.
class HostEditQueue
{
public:
    struct Edit
    {
        enum Kind : std::uint8_t { parameter, program };

        Kind kind = parameter;
        int index = 0;          // the host parameter, or the host program
        float value = 0.0f;     // the host's value of a parameter
        std::uint64_t order = 0;
    };

    static constexpr int capacity = 8192;   // a power of two
    static constexpr int numParameters = ParameterTable::numMappedHostParameters;

    HostEditQueue();

    // Any thread. An edit's place in the order may be taken before it is
    // handed over (a value known to be waiting under it before it is in the
    // queue); each order is handed over once.
    std::uint64_t takeOrder() noexcept { return nextOrder++; }
    void pushParameter (int hostIndex, float value, std::uint64_t order) noexcept;
    void pushParameter (int hostIndex, float value) noexcept { pushParameter (hostIndex, value, takeOrder()); }
    void pushProgram (int program, std::uint64_t order) noexcept;
    void pushProgram (int program) noexcept { pushProgram (program, takeOrder()); }

    bool isEmpty() const noexcept;

    // One consumer at a time: every edit handed over since the last call, in
    // the order they were handed over (of those that found the queue full,
    // the latest of each parameter and the latest program change).
    void takeAll (std::vector<Edit>& destination);

    int getNumOverflowed() const noexcept { return overflowed.load(); }

private:
    struct Cell
    {
        std::atomic<std::uint64_t> sequence { 0 };
        Edit edit;
    };

    void push (Edit edit) noexcept;
    bool tryPush (const Edit& edit) noexcept;
    bool tryPop (Edit& edit) noexcept;

    static constexpr std::uint64_t mask = (std::uint64_t) capacity - 1;
    static constexpr int programPlace = numParameters;

    std::unique_ptr<Cell[]> cells;
    std::atomic<std::uint64_t> enqueuePosition { 0 }, dequeuePosition { 0 };
    std::atomic<std::uint64_t> nextOrder { 1 };

    // The places of edits that found the queue full: the low 32 bits of the
    // edit's order, then its value (or program) as 32 bits; 0 when empty.
    std::array<std::atomic<std::uint64_t>, (size_t) numParameters + 1> overflow {};
    std::atomic<bool> anyOverflow { false };
    juce::SpinLock overflowLock;   // an edit going into its place, or the consumer taking them
    std::atomic<int> overflowed { 0 };

    JUCE_DECLARE_NON_COPYABLE (HostEditQueue)
};
