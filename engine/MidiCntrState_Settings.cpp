#include "MidiCntrState.h"
#include "BankFolder.h"
#include "MIDI_PORTS_Control.h"
#include "PortsFile.h"
#include "SettingsFiles.h"
#include "HostStateChunks.h"

// The model's files: application settings, bank cache, window geometry, the
// chosen ports and the start-up preset. Every write replaces its file whole
// (SafeFileWriter), so a failed or interrupted write leaves the old file as
// it was; failures are silent and the values in memory stay.

namespace
{
void writeBigEndian16 (juce::MemoryBlock& block, size_t offset, int value)
{
    const auto v = juce::jlimit (0, 65535, value);
    block[offset] = (char) (v >> 8);
    block[offset + 1] = (char) (v & 0xff);
}

int readBigEndian16 (const juce::MemoryBlock& block, size_t offset)
{
    return ByteBlock::read (block, offset) * 256 + ByteBlock::read (block, offset + 1);
}

void writeRectangle (juce::MemoryBlock& block, size_t offset, juce::Rectangle<int> r)
{
    writeBigEndian16 (block, offset, r.getX());
    writeBigEndian16 (block, offset + 2, r.getY());
    writeBigEndian16 (block, offset + 4, r.getWidth());
    writeBigEndian16 (block, offset + 6, r.getHeight());
}

juce::Rectangle<int> readRectangle (const juce::MemoryBlock& block, size_t offset)
{
    return { readBigEndian16 (block, offset), readBigEndian16 (block, offset + 2),
             readBigEndian16 (block, offset + 4), readBigEndian16 (block, offset + 6) };
}

int scaleToPermille (float scale)
{
    // Cut toward zero; the file holds 0..65535.
    return juce::jlimit (0, 65535, (int) ((double) scale * 1000.0));
}
}

//==============================================================================
void MidiCntrState::resetSettings()
{
    const juce::ScopedLock sl (lock);
    appSettings = SettingsFiles::AppSettings::defaults();
}

void MidiCntrState::accessSettingsFile (int mode)
{
    const auto file = SettingsFiles::getSettingsFile();

    if (! file.existsAsFile())
    {
        // A missing file is written at once. A write stores the settings in
        // use, not the defaults: deleting the file must not cost the user them.
        if (mode != 1 || appSettings.getSize() < SettingsFiles::AppSettings::size)
            resetSettings();

        writeSettingsBlock (file);
        return;
    }

    if (mode == 0)
    {
        auto content = SettingsFiles::readFileBytes (file);

        // A short file gives the defaults in memory; the file stays until the next write.
        if (content.getSize() < SettingsFiles::AppSettings::size)
        {
            resetSettings();
            return;
        }

        const juce::ScopedLock sl (lock);
        appSettings.swapWith (content);
    }
    else if (mode == 1)
    {
        writeSettingsBlock (file);
    }
}

void MidiCntrState::writeSettingsBlock (const juce::File& file)
{
    juce::MemoryBlock copy;
    {
        const juce::ScopedLock sl (lock);
        copy = appSettings;
    }

    SettingsFiles::writeFileBytes (file, copy);
}

void MidiCntrState::takeMidiChannelFromSettings()
{
    const juce::ScopedLock sl (lock);
    int channel = ByteBlock::read (appSettings, SettingsFiles::AppSettings::midiChannelByte);

    if (channel < 1 || channel > 16)
    {
        channel = 1;
        const auto byte = (juce::uint8) channel;
        ByteBlock::write (appSettings, SettingsFiles::AppSettings::midiChannelByte, &byte, 1);
    }

    midiChannel = channel;
}

void MidiCntrState::takeProgramChangeOptionFromSettings()
{
    const juce::ScopedLock sl (lock);
    programChangeOption = ByteBlock::read (appSettings, SettingsFiles::AppSettings::programChangeByte) == 1;
}

//==============================================================================
juce::MemoryBlock MidiCntrState::readBanksCache() const
{
    return SettingsFiles::readFileBytes (SettingsFiles::getBanksCacheFile());
}

void MidiCntrState::fillBanksFromCache()
{
    const auto image = readBanksCache();
    const bool usable = SettingsFiles::BanksCache::isUsable (image);

    {
        const juce::ScopedLock sl (lock);

        // Without a usable cache, user bank n and factory bank n both take
        // factory bank n of the compiled-in image.
        for (int bank = 0; bank < numSynthBanks; ++bank)
        {
            if (usable)
                synthBanks[bank]->loadFromCacheImage (bank, image);
            else
                BankFolder::loadFactoryBank (*synthBanks[bank], bank % BankFolder::numFactoryBanks);
        }
    }

    if (! usable)
        keepUnusableBanksCacheAside();
}

void MidiCntrState::keepUnusableBanksCacheAside()
{
    const auto cache = SettingsFiles::getBanksCacheFile();

    // An empty file holds nothing to recover.
    if (! cache.existsAsFile() || cache.getSize() == 0)
        return;

    // The shutdown write would put the factory banks over what may be the
    // user's banks in a damaged file: it goes aside first, under a name that
    // tells what it is.
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    const auto aside = cache.getParentDirectory().getNonexistentChildFile ("Ph12_data.unreadable-" + stamp, ".dat", false);

    if (cache.moveFileTo (aside) || cache.copyFileTo (aside))
        keptAsideBanksCache = aside;
    else
        banksCacheWriteBlocked = true;   // it cannot be kept: then it is not overwritten either
}

juce::MemoryBlock MidiCntrState::buildBanksCacheImage() const
{
    using namespace SettingsFiles::BanksCache;

    juce::MemoryBlock image (imageSize, true);
    image.copyFrom (head, 0, frameSize);

    {
        const juce::ScopedLock sl (lock);

        // Each bank goes in as exactly 99 programs, so the image keeps its size.
        for (int bank = 0; bank < numSynthBanks; ++bank)
        {
            const auto& data = synthBanks[bank]->data;
            image.copyFrom (data.getData(), (int) (frameSize + (size_t) bank * bankSize),
                            juce::jmin (data.getSize(), bankSize));
        }
    }

    image.copyFrom (tail, (int) dataEnd, frameSize);
    return image;
}

bool MidiCntrState::writeBanksCache()
{
    if (banksCacheWriteBlocked)
        return false;

    return SettingsFiles::writeFileBytes (SettingsFiles::getBanksCacheFile(), buildBanksCacheImage());
}

//==============================================================================
void MidiCntrState::loadWindowGeometry()
{
    const auto block = SettingsFiles::readFileBytes (SettingsFiles::getWindowGeometryFile(),
                                                     SettingsFiles::WindowGeometry::size);

    if (block.getSize() < SettingsFiles::WindowGeometry::minimumReadable)
        return;

    mainBounds = readRectangle (block, 0);
    editorBounds = startupEditorBounds = readRectangle (block, 8);
    keyboardBounds = startupKeyboardBounds = readRectangle (block, 16);
    editorScale = startupEditorScale = (float) (readBigEndian16 (block, 24) / 1000.0);
    keyboardScale = startupKeyboardScale = (float) (readBigEndian16 (block, 26) / 1000.0);
}

bool MidiCntrState::saveWindowGeometry()
{
    juce::MemoryBlock block (SettingsFiles::WindowGeometry::size, true);
    writeRectangle (block, 0, mainBounds);
    writeRectangle (block, 8, editorBounds);
    writeRectangle (block, 16, keyboardBounds);
    writeBigEndian16 (block, 24, scaleToPermille (editorScale));
    writeBigEndian16 (block, 26, scaleToPermille (keyboardScale));

    return SettingsFiles::writeFileBytes (SettingsFiles::getWindowGeometryFile(), block);
}

//==============================================================================
void MidiCntrState::accessPortsFile (int mode)
{
    PortsFile::makeComplete (portNames);

    if (! SettingsFiles::getPortsFile().existsAsFile())
    {
        writePortsFile();
        return;
    }

    if (mode == 0)
        readPortsFile();
    else if (mode == 1)
        writePortsFile();
}

void MidiCntrState::writePortsFile()
{
    PortsFile::makeComplete (portNames);
    portNames.set (3, juce::String (ports != nullptr ? ports->SysexChunkMode : 0));
    SettingsFiles::writeFileBytes (SettingsFiles::getPortsFile(), PortsFile::build (portNames));
}

void MidiCntrState::readPortsFile()
{
    const auto content = SettingsFiles::readFileBytes (SettingsFiles::getPortsFile());

    if (content.getSize() < 3)
    {
        writePortsFile();
        return;
    }

    const auto sysexSize = PortsFile::parse (content, portNames);

    if (sysexSize != 0 && ports != nullptr)
        ports->SysexChunkMode = sysexSize;
}

//==============================================================================
bool MidiCntrState::loadStartupPresetFile()
{
    const auto file = SettingsFiles::getStartupPresetFile();

    if (! file.existsAsFile())
        return false;

    // Only the program state chunk's own bytes are needed, however long the file.
    const auto bytes = SettingsFiles::readFileBytes (file, HostStateChunks::programChunkSize);
    return restorePresetChunk (bytes.getData(), bytes.getSize());
}
