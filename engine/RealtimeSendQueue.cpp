/*
 * A bounded queue with many producers and one consumer. push copies one item under a spinlock, so
 * producers take turns. The consumer calls peek, which copies the front item and leaves it queued,
 * then pop, which frees the slot.
 */
#include "RealtimeSendQueue.h"

RealtimeSendQueue::RealtimeSendQueue() = default;

bool RealtimeSendQueue::push (const Item& item) noexcept
{
    const juce::SpinLock::ScopedLockType sl (producerLock);
    const auto scope = fifo.write (1);

    // A full fifo gives an empty block; the item is dropped and counted.
    if (scope.blockSize1 < 1)
    {
        ++dropped;
        return false;
    }

    items[(size_t) scope.startIndex1] = item;
    return true;
}

bool RealtimeSendQueue::peek (Item& item) const noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToRead (1, start1, size1, start2, size2);

    if (size1 < 1)
        return false;

    item = items[(size_t) start1];
    return true;
}

void RealtimeSendQueue::pop() noexcept
{
    fifo.finishedRead (1);
}
