#pragma once

#include <juce_core/juce_core.h>

// The ports file: four texts, each followed by its own marker byte: the MIDI
// input's name (0x0F), the output's name (0x10), a third name (0x11) and the
// SysEx size setting as a decimal number (0x12). "NONE" stands for no port.
namespace PortsFile
{
    constexpr int numEntries = 4;
    constexpr juce::uint8 firstMarker = 0x0f;

    juce::StringArray defaultEntries();   // "NONE", "NONE", "NONE", "0"

    // Pads a list to four entries with the defaults.
    void makeComplete (juce::StringArray& entries);

    // The file's bytes for four entries.
    juce::MemoryBlock build (const juce::StringArray& entries);

    // Takes from the file only what it holds: the input name when its marker
    // is there, the output and third names when the third marker is there;
    // entry 3 becomes the number before the last marker ("0" without one).
    // Returns that number (0 = none). Never reads past the block, whatever its
    // bytes: missing or reordered markers give empty texts.
    int parse (const juce::MemoryBlock& bytes, juce::StringArray& entries);

    // Optional blanks, an optional sign and the digits that follow; no digits
    // give 0 and numbers beyond the 32-bit range are held at its ends.
    int parseDecimal (const juce::uint8* bytes, size_t length) noexcept;
}
