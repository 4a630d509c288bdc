// The settings folder as anything may leave it: settings, bank cache, ports,
// window geometry and start-up preset files of any length and content. The
// model starts on them, runs and shuts down; a second start then reads back
// the banks and the channel the first one ended with.

#include "FuzzInput.h"
#include "MidiCntrState.h"
#include "SettingsFiles.h"

namespace
{

// `size` bytes: the pattern repeated (zeros without one).
juce::MemoryBlock repeated (const std::vector<uint8_t>& pattern, size_t size)
{
    juce::MemoryBlock block (size, true);

    if (! pattern.empty())
        for (size_t i = 0; i < size; ++i)
            block[i] = (char) pattern[i % pattern.size()];

    return block;
}

juce::MemoryBlock cacheFrom (FuzzInput& input)
{
    using namespace SettingsFiles::BanksCache;
    const size_t lengths[] = { 0, 13, 1000, dataEnd - 1, dataEnd, imageSize - 1, imageSize, imageSize + 1,
                               SettingsFiles::ReadLimit::banksCache + 1 };
    const auto choice = input.byte();
    auto image = repeated (input.take (input.intIn (0, 64)), lengths[(choice & 0x0f) % std::size (lengths)]);

    // A proper head and tail unless the input says otherwise.
    if ((choice & 0x40) == 0 && image.getSize() >= frameSize)
        image.copyFrom (head, 0, frameSize);

    if ((choice & 0x80) == 0 && image.getSize() >= imageSize)
        image.copyFrom (tail, (int) dataEnd, frameSize);

    return image;
}

void put (const juce::File& file, const juce::MemoryBlock& content)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (content.getData(), content.getSize());
}

juce::MemoryBlock bytesOf (const std::vector<uint8_t>& v) { return juce::MemoryBlock (v.data(), v.size()); }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzInput input (data, size);
    FuzzEnvironment::emptySettingsFolder();
    SettingsFiles::getStartupPresetFile().deleteFile();

    const auto present = input.byte();

    if (present & 1)
    {
        const auto length = (size_t) input.intIn (0, 600);
        put (SettingsFiles::getSettingsFile(), repeated (input.take (input.intIn (0, 32)), length));
    }

    if (present & 2)   put (SettingsFiles::getBanksCacheFile(), cacheFrom (input));
    if (present & 4)   put (SettingsFiles::getPortsFile(), bytesOf (input.take (input.intIn (0, 96))));
    if (present & 8)   put (SettingsFiles::getWindowGeometryFile(), bytesOf (input.take (input.intIn (0, 120))));
    if (present & 16)  put (SettingsFiles::getStartupPresetFile(), bytesOf (input.rest()));

    juce::MemoryBlock banksAtShutdown;
    int channel = 0;
    {
        MidiCntrState model;
        FuzzEnvironment::require (model.midiChannel >= 1 && model.midiChannel <= 16);
        model.loadWindowGeometry();

        if (present & 32)
            model.synthBanks[3]->renameProgram (7, "Changed");

        model.saveWindowGeometry();
        model.accessPortsFile (1);
        banksAtShutdown = model.buildBanksCacheImage();
        channel = model.midiChannel;
    }

    // The restart costs as much again (the bank cache is 811 KB): every other input.
    if (present & 64)
    {
        MidiCntrState next;
        FuzzEnvironment::require (next.buildBanksCacheImage() == banksAtShutdown);
        FuzzEnvironment::require (next.midiChannel == channel);
    }

    return 0;
}
