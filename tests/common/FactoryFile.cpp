/*
 * Finds the factory SysEx file from a path fixed at build time and cuts it into program dumps.
 */
#include "FactoryFile.h"

namespace FactoryFile
{
juce::File path()
{
    const juce::String configured (P12_FACTORY_SYX_PATH);
    // An empty path gives a default File, which available() reports as missing.
    return configured.isEmpty() ? juce::File() : juce::File (configured);
}

bool available()
{
    return path().existsAsFile();
}

std::vector<Dump> readProgramDumps()
{
    juce::MemoryBlock bytes;
    path().loadFileAsData (bytes);
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    std::vector<Dump> dumps;

    // Each dump is 6 header bytes, 1171 packed bytes and the F7 end byte, 1178 in all. A mismatch
    // moves on one byte, so stray data between dumps is skipped. A missing file gives no dumps.
    for (size_t i = 0; i + 1178 <= bytes.getSize();)
    {
        if (b[i] == 0xf0 && b[i + 1] == 0x01 && (b[i + 2] == 0x2a || b[i + 2] == 0x2b)
             && b[i + 3] == 0x02 && b[i + 1177] == 0xf7)
        {
            // Header bytes 4, 5 and 2 are taken as bank, program and product.
            dumps.push_back ({ b[i + 4], b[i + 5], b[i + 2], juce::MemoryBlock (b + i + 6, 1171) });
            i += 1178;
        }
        else
        {
            ++i;
        }
    }

    return dumps;
}
}
