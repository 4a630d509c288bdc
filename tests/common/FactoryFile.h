#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// The maker's factory SysEx file named by the build (empty when the build
// has none): tests that check the real sounds skip without it.
namespace FactoryFile
{
    struct Dump
    {
        int bank = 0, program = 0, product = 0;
        juce::MemoryBlock packed;   // the 1171 packed bytes
    };

    juce::File path();
    bool available();
    std::vector<Dump> readProgramDumps();
}
