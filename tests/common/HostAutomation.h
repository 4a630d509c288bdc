#pragma once

#include "ParameterTable.h"
#include "VarnixAudioProcessor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// A host playing automation: its audio thread runs a block every 2 ms and,
// before each, moves every one of the given program bytes to a new value on
// its grid, as a host's automation lanes do, until the time is up. The
// message thread (the caller's) applies what it hands over.
class HostAutomation
{
public:
    static constexpr int blockMs = 2;

    // `count` program bytes the host automates: each has a host parameter and
    // an NRPN number of its own, a range from 0, and at least three values.
    static std::vector<int> pickParameters (int count)
    {
        const auto& table = ParameterTable::get();
        std::vector<int> picked;

        for (int p = 0; p < ParameterTable::numProgramBytes && (int) picked.size() < count; ++p)
        {
            const int nrpn = table.getNrpn (p);

            if (table.isHostParameter (p) && nrpn >= 0 && table.getParameterForNrpn (nrpn) == p
                && table.getMinimum (p) == 0 && table.getMaximum (p) >= 2)
                picked.push_back (p);
        }

        return picked;
    }

    // The value byte `parameter` takes in block `block`: it changes in every block.
    static int valueAt (int parameter, int block)
    {
        const int maximum = ParameterTable::get().getMaximum (parameter);
        return (block + parameter) % (maximum + 1);
    }

    // Starts playing at once, for `milliseconds`.
    HostAutomation (VarnixAudioProcessor& processorToPlay, std::vector<int> parametersToMove, int milliseconds)
        : processor (processorToPlay), parameters (std::move (parametersToMove))
    {
        processor.setPlayConfigDetails (2, 2, 44100.0, 512);
        processor.prepareToPlay (44100.0, 512);
        audio = std::thread ([this, milliseconds] { play (milliseconds); });
    }

    ~HostAutomation()
    {
        if (audio.joinable())
            audio.join();

        processor.releaseResources();
    }

    bool hasFinished() const noexcept { return finished.load(); }

    // The values of the last block (once it has finished).
    std::vector<int> lastValues() const
    {
        std::vector<int> values;

        for (const int p : parameters)
            values.push_back (valueAt (p, blocks.load() - 1));

        return values;
    }

    const std::vector<int>& getParameters() const noexcept { return parameters; }

private:
    void play (int milliseconds)
    {
        const auto& table = ParameterTable::get();
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
        auto nextBlock = std::chrono::steady_clock::now();
        int block = 0;

        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        while (std::chrono::steady_clock::now() < end)
        {
            for (const int p : parameters)
                processor.setParameter (table.getHostIndex (p), (float) valueAt (p, block) / (float) table.getMaximum (p));

            buffer.clear();
            processor.processBlock (buffer, midi);
            midi.clear();
            blocks = ++block;

            // A host late for a block runs the next one when it can, not a burst.
            nextBlock = std::max (nextBlock + std::chrono::milliseconds (blockMs), std::chrono::steady_clock::now());
            std::this_thread::sleep_until (nextBlock);
        }
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE

        finished = true;
    }

    VarnixAudioProcessor& processor;
    const std::vector<int> parameters;
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finished { false };
    std::thread audio;
};
