/*
 * Turns fuzzer bytes into floats, bounded ints and byte runs, and gives every harness shared
 * surroundings: setUp makes a temporary settings root once, points settings there and hands MIDI a
 * loopback with no devices, and processor keeps one instance for the whole run. Calling setUp
 * again returns early once the root is set.
 */
#include "FuzzInput.h"
#include "LoopbackMidi.h"
#include "SettingsFiles.h"
#include "VarnixAudioProcessor.h"

#include <cstring>

float FuzzInput::anyFloat() noexcept
{
    const auto bits = u32();
    float value;
    // memcpy reinterprets the four bytes that were read as a float without breaking aliasing
    // rules.
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

int FuzzInput::intIn (int lowest, int highest) noexcept
{
    // Past the end u32 reads 0, giving lowest; intIn (-2, 884) has range 887, so -2 + u32 % 887
    // covers -2..884.
    const auto range = (uint32_t) (highest - lowest) + 1u;
    return lowest + (int) (u32() % range);
}

std::vector<uint8_t> FuzzInput::take (size_t count)
{
    const auto n = std::min (count, remaining());
    std::vector<uint8_t> result (bytes + position, bytes + position + n);
    position += n;
    return result;
}

namespace
{
// The folder goes when the fuzzer ends (not after a crash: its files may help).
struct TemporaryRoot
{
    ~TemporaryRoot()
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    juce::File folder;
};

juce::File& root()
{
    static TemporaryRoot temporary;
    return temporary.folder;
}
}

void FuzzEnvironment::setUp()
{
    if (root() != juce::File())
        return;

    root() = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tollvane-fuzz", {}, false);
    root().createDirectory();
    SettingsFiles::setRootForTesting (root());

    // No device is ever opened: what the plug-in sends goes nowhere.
    static LoopbackMidi noDevices;
    MidiBackend::setFactoryForTesting ([] { return noDevices.createBackend(); });
}

juce::File FuzzEnvironment::settingsRoot()
{
    return root();
}

void FuzzEnvironment::emptySettingsFolder()
{
    SettingsFiles::getSettingsFolder().deleteRecursively();
}

VarnixAudioProcessor& FuzzEnvironment::processor()
{
    static VarnixAudioProcessor instance;
    return instance;
}
