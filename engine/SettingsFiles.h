#pragma once

#include <juce_core/juce_core.h>

#include <limits>

// Where the plug-in keeps its files and how it reads and writes them whole.
// Every path is built afresh on the user's roaming application-data folder
// (nothing is cached), so a root set for testing takes effect at once.
namespace SettingsFiles
{
    //==============================================================================
    // The folder the paths are built on: the user's application-data folder
    // (roaming AppData on Windows), or the folder set for testing.
    juce::File getApplicationDataRoot();

    // Points every path at `root` (tests never touch the user's folder); an
    // empty File brings back the user's folder.
    void setRootForTesting (const juce::File& root);
    juce::File getRootForTesting();

    // An empty File when no application-data folder can be found: the files
    // are then skipped (read as missing, never written).
    juce::File getSettingsFolder();
    juce::File getSettingsFile();          // "ph12plugstV2.dat"
    juce::File getBanksCacheFile();        // "Ph12_data.dat"
    juce::File getWindowGeometryFile();    // "pro12ltwh.dat"
    juce::File getPortsFile();             // "pro12plports.dat"
    juce::File getLibraryFile();           // "p12Lib.p12l"
    juce::File getStartupPresetFile();     // "Library/Prophet 12/preset.prop12patch", read only

    //==============================================================================
    // The whole file (at most `maxBytes`); empty for an empty path, a folder,
    // a missing or an unreadable file.
    juce::MemoryBlock readFileBytes (const juce::File& file, size_t maxBytes = std::numeric_limits<size_t>::max());

    // Replaces the file whole, creating missing folders; a failed write leaves
    // the old file intact. Failures are not reported to the user.
    bool writeFileBytes (const juce::File& file, const juce::MemoryBlock& block);

    //==============================================================================
    namespace AppSettings
    {
        constexpr size_t size = 400;
        constexpr size_t midiChannelByte = 6;
        constexpr size_t programChangeByte = 7;

        juce::MemoryBlock defaults();   // FF FF FF 64, then zeros
    }

    // The bank cache: "Proph12 Data>", the eight synth banks, "<Proph12 Data".
    namespace BanksCache
    {
        constexpr const char* head = "Proph12 Data>";
        constexpr const char* tail = "<Proph12 Data";
        constexpr size_t frameSize = 13;
        constexpr int numBanks = 8;
        constexpr size_t bankSize = 99 * 1024;
        constexpr size_t dataEnd = frameSize + (size_t) numBanks * bankSize;   // 811,021
        constexpr size_t imageSize = dataEnd + frameSize;                      // 811,034

        // All eight banks are there and the frame around them is intact.
        bool isUsable (const juce::MemoryBlock& image);
    }

    namespace WindowGeometry
    {
        constexpr size_t size = 100;
        constexpr size_t minimumReadable = 28;
    }
}
