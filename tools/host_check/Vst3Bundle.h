#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A VST3 bundle as a host loads it through JUCE's VST3 hosting: its first
// plug-in, made ready to process blocks of 512 samples at 44.1 kHz.
class Vst3Bundle
{
public:
    explicit Vst3Bundle (const juce::String& path)
    {
        format.findAllTypesForFile (types, path);
    }

    bool isLoadable() const { return ! types.isEmpty(); }

    // Null when the bundle holds no plug-in or it cannot be created.
    std::unique_ptr<juce::AudioPluginInstance> createPrepared()
    {
        if (types.isEmpty())
            return {};

        juce::String error;
        auto plugin = format.createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, error);

        if (plugin != nullptr)
        {
            plugin->enableAllBuses();
            plugin->prepareToPlay (sampleRate, blockSize);
        }

        return plugin;
    }

    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 512;

private:
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
};
