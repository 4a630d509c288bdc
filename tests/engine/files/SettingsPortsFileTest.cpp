/*
 * Checks the ports settings format from both ends. PortsFile::build writes four text fields, each
 * ended by its own marker byte: 0x0F, 0x10, 0x11 or 0x12. PortsFile::parse reads them back over a
 * set of entries, and PortsFile::parseDecimal reads a number field. The cases cover round trips,
 * markers missing or out of order, clamped numbers, random bytes and names beyond ASCII.
 */
#include "PortsFile.h"

#include <gtest/gtest.h>

namespace
{
// Copies the string without its terminating zero, so the block can equal build's output byte for
// byte.
juce::MemoryBlock text (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); }

// Parses over the defaults, so an entry that parse cannot find keeps its default value, as "abc"
// leaving all four unchanged shows. The count that parse returns is stored through number only
// when number is given.
juce::StringArray parsed (const juce::MemoryBlock& content, int* number = nullptr)
{
    auto entries = PortsFile::defaultEntries();
    const auto n = PortsFile::parse (content, entries);
    if (number != nullptr)
        *number = n;
    return entries;
}
}

TEST (PortsFileFormat, BuildsFourFieldsEachWithItsMarker)
{
    EXPECT_EQ (PortsFile::build (PortsFile::defaultEntries()), text ("NONE\x0f" "NONE\x10" "NONE\x11" "0\x12"));
    EXPECT_EQ (parsed (PortsFile::build ({ "In 1", "Out 2", "x", "1" })), juce::StringArray ({ "In 1", "Out 2", "x", "1" }));
}

TEST (PortsFileFormat, MissingOrReorderedMarkersGiveEmptyTextsNeverMore)
{
    const struct { const char* content; juce::StringArray expected; } cases[] = {
        { "In\x0fOut\x10",                  { "In", "NONE", "NONE", "0" } },   // no third marker: names 1, 2 stay
        { "x\x11\x10\x0f",                   { "x\x11\x10", "", "", "0" } },    // reversed
        { "In\x10Out\x0fThird\x11" "5\x12",  { "In\x10Out", "", "Out\x0fThird", "5" } },
        { "\x12" "7\x11",                     { "NONE", "", "7", "0" } },         // a marker at the start counts as none
        { "abc",                             { "NONE", "NONE", "NONE", "0" } },
        { "A\x0f" "B\x10" "C\x11" "D\x0f",     { "A\x0f" "B\x10" "C\x11" "D", "", "C", "0" } }   // the last 0x0F counts
    };

    for (const auto& c : cases)
        EXPECT_EQ (parsed (text (c.content)), c.expected) << juce::String (c.content).quoted();
}

TEST (PortsFileFormat, DecimalFieldTakesBlanksSignAndDigitsAndHoldsHugeNumbers)
{
    // Leading blanks and one sign are taken, and reading stops at the first non-digit. No digits
    // gives 0, and a value past the int range clamps, so "2147483648" gives 2147483647. The lowest
    // int is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    const struct { const char* field; int value; } cases[] = {
        { "12", 12 }, { "  7x", 7 }, { "\t-4", -4 }, { "+", 0 }, { "", 0 }, { "x9", 0 },
        { "2147483647", 2147483647 }, { "2147483648", 2147483647 }, { "-2147483648", -2147483647 - 1 },
        { "-99999999999999999999999999", -2147483647 - 1 }, { "99999999999999999999999999", 2147483647 }
    };

    for (const auto& c : cases)
        EXPECT_EQ (PortsFile::parseDecimal (reinterpret_cast<const juce::uint8*> (c.field), std::strlen (c.field)), c.value) << c.field;
}

TEST (PortsFileFormat, AnyBytesAtAllParseIntoFourEntries)
{
    // A fixed seed makes every run produce the same byte sequences.
    juce::Random random (1234);

    for (int round = 0; round < 3000; ++round)
    {
        juce::MemoryBlock content ((size_t) random.nextInt (64));
        for (size_t i = 0; i < content.getSize(); ++i)
            content[i] = (char) (random.nextBool() ? 0x0f + random.nextInt (4) : random.nextInt (256));

        // Starts empty rather than from the defaults, so all four entries must come from parse
        // itself.
        auto entries = juce::StringArray();
        PortsFile::parse (content, entries);
        ASSERT_EQ (entries.size(), 4);
    }
}

TEST (PortsFileFormat, NamesOutsideAsciiComeBackAsTheyWere)
{
    const juce::String name (juce::CharPointer_UTF8 ("Ger\xc3\xa4t MIDI \xe6\x97\xa5\xe6\x9c\xac"));
    EXPECT_EQ (parsed (PortsFile::build ({ name, "Out", "NONE", "0" }))[0], name);

    // A byte that is no UTF-8 is one character of its own.
    EXPECT_EQ (parsed (text ("Ger\xe4t\x0f\x10\x11" "0\x12"))[0], juce::String (juce::CharPointer_UTF8 ("Ger\xc3\xa4t")));
}
