#include "PortsFile.h"

#include <limits>

namespace
{
// Names are stored as UTF-8 so that any device name comes back as it was; a
// byte run that is not valid UTF-8 is read one byte per character. ASCII
// names give the same bytes either way, and no UTF-8 byte of a non-ASCII
// character can be taken for a marker.
juce::String textOf (const juce::uint8* bytes, size_t length)
{
    if (length == 0)
        return {};

    const auto* chars = reinterpret_cast<const char*> (bytes);

    if (juce::CharPointer_UTF8::isValidString (chars, (int) length))
        return juce::String (juce::CharPointer_UTF8 (chars), juce::CharPointer_UTF8 (chars + length));

    juce::String text;
    text.preallocateBytes (length);

    for (size_t i = 0; i < length; ++i)
        text += (juce::juce_wchar) bytes[i];

    return text;
}

// The bytes strictly between two positions; empty when they are out of order.
juce::String textBetween (const juce::uint8* bytes, juce::int64 from, juce::int64 to)
{
    if (to - from < 2)
        return {};

    return textOf (bytes + from + 1, (size_t) (to - from - 1));
}

bool isBlank (juce::uint8 c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}

juce::StringArray PortsFile::defaultEntries()
{
    return { "NONE", "NONE", "NONE", "0" };
}

void PortsFile::makeComplete (juce::StringArray& entries)
{
    const auto defaults = defaultEntries();

    while (entries.size() < numEntries)
        entries.add (defaults[entries.size()]);
}

juce::MemoryBlock PortsFile::build (const juce::StringArray& entries)
{
    juce::MemoryBlock block;

    for (int i = 0; i < numEntries; ++i)
    {
        const auto utf8 = entries[i].toUTF8();
        block.append (utf8.getAddress(), utf8.sizeInBytes() - 1);

        const auto marker = (juce::uint8) (firstMarker + i);
        block.append (&marker, 1);
    }

    return block;
}

int PortsFile::parseDecimal (const juce::uint8* bytes, size_t length) noexcept
{
    size_t i = 0;

    while (i < length && isBlank (bytes[i]))
        ++i;

    bool negative = false;

    if (i < length && (bytes[i] == '+' || bytes[i] == '-'))
        negative = bytes[i++] == '-';

    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 value = 0;

    for (; i < length && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
        value = juce::jmin (limit, value * 10 + (bytes[i] - '0'));

    if (negative)
        return (int) juce::jmax ((juce::int64) std::numeric_limits<int>::min(), -value);

    return (int) juce::jmin ((juce::int64) std::numeric_limits<int>::max(), value);
}

int PortsFile::parse (const juce::MemoryBlock& block, juce::StringArray& entries)
{
    makeComplete (entries);

    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    const auto size = (juce::int64) block.getSize();

    // The last place of each marker; 0 stands for "not there".
    juce::int64 position[numEntries] = { 0, 0, 0, 0 };

    for (juce::int64 i = 0; i < size; ++i)
        if (bytes[i] >= firstMarker && bytes[i] < firstMarker + numEntries)
            position[bytes[i] - firstMarker] = i;

    if (position[0] != 0)
        entries.set (0, textBetween (bytes, -1, position[0]));

    if (position[2] != 0)
    {
        entries.set (1, textBetween (bytes, position[0], position[1]));
        entries.set (2, textBetween (bytes, position[1], position[2]));
    }

    entries.set (3, "0");

    if (position[3] == 0)
        return 0;

    const auto from = position[2] + 1;
    const auto to = position[3];
    const int number = to > from ? parseDecimal (bytes + from, (size_t) (to - from)) : 0;
    entries.set (3, juce::String (number));
    return number;
}
