#include "LibraryRecords.h"
#include "LibraryFile.h"
#include "ProgramData.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace LibraryRecords
{
namespace
{
const juce::uint8* bytesOf (const juce::MemoryBlock& block) noexcept
{
    return static_cast<const juce::uint8*> (block.getData());
}

size_t offsetOf (int n, int offsetInRecord) noexcept
{
    return (size_t) n * recordSize + (size_t) offsetInRecord;
}

juce::uint64 hashOf (const void* record) noexcept
{
    return LibraryFile::recordHash (record);
}
}

int count (const juce::MemoryBlock& block) noexcept
{
    return (int) (block.getSize() / recordSize);
}

bool isValidRecord (const juce::MemoryBlock& block, int n) noexcept
{
    return n >= 0 && n < count (block);
}

juce::MemoryBlock recordAt (const juce::MemoryBlock& block, int n)
{
    if (! isValidRecord (block, n))
        return {};

    return { bytesOf (block) + offsetOf (n, 0), recordSize };
}

juce::String getRecordName (const juce::MemoryBlock& block, int n)
{
    if (! isValidRecord (block, n))
        return {};

    const auto* name = bytesOf (block) + offsetOf (n, ProgramLayout::nameOffset);
    juce::String result;
    result.preallocateBytes (ProgramLayout::nameLength);

    for (int i = 0; i < ProgramLayout::nameLength; ++i)
        result += (name[i] >= 32 && name[i] <= 127) ? (juce::juce_wchar) name[i] : (juce::juce_wchar) 'A';

    return result;
}

void setRecordName (juce::MemoryBlock& block, int n, const juce::String& text)
{
    if (isValidRecord (block, n))
        writeProgramName (block, offsetOf (n, ProgramLayout::nameOffset), text);
}

int getRecordCategory (const juce::MemoryBlock& block, int n) noexcept
{
    return isValidRecord (block, n) ? (int) bytesOf (block)[offsetOf (n, ProgramLayout::categoryOffset)] : -1;
}

void setRecordCategory (juce::MemoryBlock& block, int n, int value) noexcept
{
    if (isValidRecord (block, n))
        block[offsetOf (n, ProgramLayout::categoryOffset)] = (char) value;
}

void removeRecord (juce::MemoryBlock& block, int n)
{
    if (isValidRecord (block, n))
        block.removeSection (offsetOf (n, 0), recordSize);
}

bool sameRecord (const void* a, const void* b) noexcept
{
    const auto* x = static_cast<const juce::uint8*> (a);
    const auto* y = static_cast<const juce::uint8*> (b);
    constexpr int name = ProgramLayout::nameOffset;

    return x[ProgramLayout::categoryOffset] == y[ProgramLayout::categoryOffset]
        && x[name] == y[name]
        && x[name + 3] == y[name + 3]
        && std::memcmp (x + name, y + name, (size_t) ProgramLayout::nameLength) == 0
        && std::memcmp (x, y, recordSize) == 0;
}

bool blockContainsRecord (const juce::MemoryBlock& block, const void* record1024)
{
    const auto* records = bytesOf (block);

    for (int n = 0, total = count (block); n < total; ++n)
        if (sameRecord (records + offsetOf (n, 0), record1024))
            return true;

    return false;
}

bool blockContainsRecord (const juce::MemoryBlock& block, const juce::MemoryBlock& record)
{
    return record.getSize() == recordSize && blockContainsRecord (block, record.getData());
}

int appendDistinct (juce::MemoryBlock& target, const void* records, int numRecords)
{
    if (records == nullptr || numRecords <= 0)
        return 0;

    const int existing = count (target);
    target.setSize ((size_t) (existing + numRecords) * recordSize, false);   // one allocation, shrunk at the end

    // Hash -> the records of the target with that hash.
    std::unordered_multimap<juce::uint64, int> byHash;
    byHash.reserve ((size_t) (existing + numRecords));

    const auto* stored = bytesOf (target);

    for (int n = 0; n < existing; ++n)
        byHash.emplace (hashOf (stored + offsetOf (n, 0)), n);

    const auto isStored = [&] (juce::uint64 hash, const juce::uint8* candidate)
    {
        const auto [first, last] = byHash.equal_range (hash);

        for (auto it = first; it != last; ++it)
            if (sameRecord (stored + offsetOf (it->second, 0), candidate))
                return true;

        return false;
    };

    int total = existing;

    for (int k = 0; k < numRecords; ++k)
    {
        const auto* candidate = static_cast<const juce::uint8*> (records) + offsetOf (k, 0);
        const auto hash = hashOf (candidate);

        if (isStored (hash, candidate))
            continue;

        target.copyFrom (candidate, (int) offsetOf (total, 0), recordSize);
        byHash.emplace (hash, total++);
    }

    target.setSize ((size_t) total * recordSize, false);
    return total - existing;
}
}
