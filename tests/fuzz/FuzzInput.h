#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// A fuzzer's bytes read as a stream of small values. Past the end every
// value reads as 0 and every run of bytes is empty, so a harness never has
// to check what is left.
class FuzzInput
{
public:
    FuzzInput (const uint8_t* data, size_t size) noexcept : bytes (data), length (size) {}

    bool isEmpty() const noexcept       { return position >= length; }
    size_t remaining() const noexcept   { return isEmpty() ? 0 : length - position; }

    uint8_t byte() noexcept             { return isEmpty() ? 0 : bytes[position++]; }
    uint16_t u16() noexcept             { return (uint16_t) (byte() | (byte() << 8)); }
    uint32_t u32() noexcept             { return (uint32_t) u16() | ((uint32_t) u16() << 16); }
    bool flag() noexcept                { return (byte() & 1) != 0; }

    // Any bit pattern: NaN, infinities, denormals and all.
    float anyFloat() noexcept;

    // A value in lowest..highest (inclusive).
    int intIn (int lowest, int highest) noexcept;

    // Up to `count` bytes (fewer at the end).
    std::vector<uint8_t> take (size_t count);
    std::vector<uint8_t> rest() { return take (remaining()); }

private:
    const uint8_t* bytes;
    size_t length;
    size_t position = 0;
};

class VarnixAudioProcessor;

// What every harness shares: its own temporary settings folder (the user's
// is never touched) and no MIDI devices at all.
namespace FuzzEnvironment
{
    void setUp();
    juce::File settingsRoot();
    void emptySettingsFolder();

    // One processor for the harness's whole run, built on first use.
    VarnixAudioProcessor& processor();

    // A broken expectation is a finding, as a crash is.
    inline void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }
}
