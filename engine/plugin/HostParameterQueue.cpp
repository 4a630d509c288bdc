#include "HostParameterQueue.h"
#include "ParameterTable.h"

#include <bitset>

void HostParameterQueue::append (juce::uint32 entry) noexcept
{
    if (entries.append (entry))
        return;

    // The latest change of each parameter, in the order of those changes;
    // entries of no parameter go (the drain ignores them anyway). At most
    // one per ParameterIndex remains, so there is room again.
    std::bitset<ParameterTable::numParameterIndexes> seen;

    entries.keepOnly ([&seen] (juce::uint32 e)
    {
        const auto index = (size_t) (e >> 16);

        if (index >= seen.size() || seen.test (index))
            return false;

        seen.set (index);
        return true;
    });

    entries.append (entry);
}
