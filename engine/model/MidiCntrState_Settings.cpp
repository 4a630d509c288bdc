#include "MidiCntrState.h"
#include "Fingerprint.h"
#include "BankFolder.h"
#include "MIDI_PORTS_Control.h"
#include "PortsFile.h"
#include "SettingsFiles.h"
#include "HostStateChunks.h"

// The model's files: application settings, bank cache, window geometry, the
// chosen ports and the start-up preset. Nothing is written at start-up: a
// file missing then is written once its content differs from what the
// instance started with. Every write replaces its file whole
// (SafeFileWriter), so a failed or interrupted write leaves the old file as
// it was; the values in memory stay, and the user is told why.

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
    // To the nearest thousandth: a scale read as 1300 / 1000 is a float just
    // below 1.3, and cutting it would write 1299. The file holds 0..65535.
    return juce::jlimit (0, 65535, juce::roundToInt ((double) scale * 1000.0));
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

    if (mode == 0)
    {
        auto read = SettingsFiles::readFile (file, SettingsFiles::ReadLimit::settings);

        if (read.status == SettingsFiles::ReadStatus::unusable)
        {
            // A file that cannot be read is never written over: it goes aside
            // (then counts as missing), or stays and this instance leaves it be.
            settingsWriteBlocked = setAsideUnusable (file, SettingsFiles::describe (read.problem),
                                                     "the settings start from their defaults") == juce::File();
        }

        // Missing: the defaults, written once they change (a scan writes nothing).
        if (read.status != SettingsFiles::ReadStatus::ok)
        {
            resetSettings();
            return;
        }

        settingsBaseline = read.bytes;
        settingsOnDisk = true;

        // A short file gives the defaults in memory; the file stays until the next write.
        if (read.bytes.getSize() < SettingsFiles::AppSettings::size)
        {
            resetSettings();
            return;
        }

        const juce::ScopedLock sl (lock);
        appSettings.swapWith (read.bytes);
        return;
    }

    if (mode != 1)
        return;

    // A write stores the settings in use, also when the file was deleted:
    // deleting it must not cost the user them. Settings that are what this
    // instance read, started with or last wrote are not written again, so an
    // instance that changed nothing never writes over another's changes.
    if (appSettings.getSize() < SettingsFiles::AppSettings::size)
        resetSettings();

    bool onDisk = false;
    {
        const juce::ScopedLock sl (lock);   // the MIDI input thread writes the settings too
        onDisk = settingsOnDisk;
    }

    if ((file.existsAsFile() || ! onDisk) && sameAsBaseline (appSettings, settingsBaseline))
        return;

    writeSettingsBlock (file);
}

bool MidiCntrState::sameAsBaseline (const juce::MemoryBlock& content, const juce::MemoryBlock& baseline) const
{
    const juce::ScopedLock sl (lock);
    return content == baseline;
}

void MidiCntrState::writeSettingsBlock (const juce::File& file)
{
    if (settingsWriteBlocked)
        return;

    juce::MemoryBlock copy;
    {
        const juce::ScopedLock sl (lock);
        copy = appSettings;
    }

    if (! writeTelling (file, copy, "the file keeps the settings saved before"))
        return;

    const juce::ScopedLock sl (lock);
    settingsBaseline = std::move (copy);
    settingsOnDisk = true;
}

// Every write of the model's files: a failure is told with its cause (and
// kept for the next start when no window shows it); a success withdraws what
// an earlier failure of the same file left untold.
bool MidiCntrState::writeTelling (const juce::File& file, const juce::MemoryBlock& content, const juce::String& whatItHolds)
{
    const auto result = SettingsFiles::writeFileBytes (file, content);

    if (! result)
    {
        notices.fileNotSaved (file, SettingsFiles::notSavedNotice (file, result, whatItHolds));
        return false;
    }

    notices.fileSaved (file);
    return true;
}

// Writes `content` unless the file holds it already: `baseline` is what this
// instance read from the file, started with or last wrote to it.
bool MidiCntrState::writeIfChanged (const juce::File& file, juce::MemoryBlock content, juce::MemoryBlock& baseline,
                                    bool& onDisk, const juce::String& whatItHolds)
{
    if (content == baseline && (file.existsAsFile() || ! onDisk))
        return true;

    if (! writeTelling (file, content, whatItHolds))
        return false;

    baseline = std::move (content);
    onDisk = true;
    return true;
}

// A file that could not be used goes aside under a name that tells what it
// is, and the user hears where; one that cannot be moved stays as it is and
// this instance never writes it. Where it went; an empty File when it stays.
juce::File MidiCntrState::setAsideUnusable (const juce::File& file, const juce::String& reason, const juce::String& consequence)
{
    const auto aside = SettingsFiles::keepAside (file);
    const auto what = SettingsFiles::nameForUser (file, true) + " could not be read (" + reason + ")";

    if (aside != juce::File())
        notices.post (what + ": it was set aside as " + aside.getFileName() + " in "
                      + file.getParentDirectory().getFullPathName() + ", and " + consequence + ".");
    else
        notices.post (what + " and is left as it is: " + consequence + ", and nothing is saved to it.");

    return aside;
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
    return SettingsFiles::readFileBytes (SettingsFiles::getBanksCacheFile(), SettingsFiles::ReadLimit::banksCache);
}

void MidiCntrState::fillBanksFromCache()
{
    const auto cache = SettingsFiles::getBanksCacheFile();
    auto read = SettingsFiles::readFile (cache, SettingsFiles::ReadLimit::banksCache);
    const bool usable = read.status == SettingsFiles::ReadStatus::ok && SettingsFiles::BanksCache::isUsable (read.bytes);

    {
        const juce::ScopedLock sl (lock);

        // Without a usable cache, user bank n and factory bank n both take
        // factory bank n of the compiled-in image.
        for (int bank = 0; bank < numSynthBanks; ++bank)
        {
            if (usable)
                synthBanks[bank]->loadFromCacheImage (bank, read.bytes);
            else
                BankFolder::loadFactoryBank (*synthBanks[bank], bank % BankFolder::numFactoryBanks);
        }
    }

    // Without a usable cache the banks start as the factory image, and that
    // is what an instance that receives nothing leaves unwritten. Every
    // instance starts from the same compiled-in image: the first one takes
    // its fingerprint for all.
    if (usable)
    {
        banksCacheBaseline = SettingsFiles::fingerprint (read.bytes);
    }
    else
    {
        static const auto factoryBanks = banksCacheFingerprint();
        banksCacheBaseline = factoryBanks;
    }

    banksCacheOnDisk = usable;

    if (! usable && read.status != SettingsFiles::ReadStatus::missing)
        keepUnusableBanksCacheAside (read.status == SettingsFiles::ReadStatus::ok
                                         ? juce::String ("its content is damaged or cut short")
                                         : SettingsFiles::describe (read.problem));
}

void MidiCntrState::keepUnusableBanksCacheAside (const juce::String& reason)
{
    const auto cache = SettingsFiles::getBanksCacheFile();

    // An empty regular file holds nothing to recover.
    if (cache.existsAsFile() && cache.getSize() == 0
         && SettingsFiles::readFile (cache, 0).status == SettingsFiles::ReadStatus::ok)
        return;

    // The shutdown write would put the factory banks over what may be the
    // user's banks in a damaged file: it goes aside first, under a name that
    // tells what it is. When it cannot, it is not overwritten either.
    keptAsideBanksCache = setAsideUnusable (cache, reason, "the synth banks start from the factory sounds");
    banksCacheWriteBlocked = keptAsideBanksCache == juce::File();
}

void MidiCntrState::forEachBanksCachePiece (const std::function<void (const void* bytes, size_t size)>& piece) const
{
    using namespace SettingsFiles::BanksCache;

    piece (head, frameSize);

    {
        const juce::ScopedLock sl (lock);

        // Each bank goes in as exactly 99 programs, so the image keeps its
        // size (null bytes: zeros after a bank that is short).
        for (int bank = 0; bank < numSynthBanks; ++bank)
        {
            const auto& data = synthBanks[bank]->data;
            const auto size = juce::jmin (data.getSize(), bankSize);
            piece (data.getData(), size);
            piece (nullptr, bankSize - size);
        }
    }

    piece (tail, frameSize);
}

juce::MemoryBlock MidiCntrState::buildBanksCacheImage() const
{
    juce::MemoryBlock image (SettingsFiles::BanksCache::imageSize, true);
    size_t offset = 0;

    forEachBanksCachePiece ([&] (const void* bytes, size_t size) {
        if (bytes != nullptr)
            image.copyFrom (bytes, (int) offset, size);

        offset += size;
    });

    return image;
}

juce::uint64 MidiCntrState::banksCacheFingerprint() const
{
    Fingerprint fingerprint;

    forEachBanksCachePiece ([&] (const void* bytes, size_t size) {
        if (bytes != nullptr)
            fingerprint.add (bytes, size);
        else
            fingerprint.addZeros (size);
    });

    return fingerprint.value();
}

bool MidiCntrState::writeBanksCache()
{
    if (banksCacheWriteBlocked)
        return false;

    // Banks that are what this instance read or last wrote are not written
    // again: a host's plug-in scan writes nothing, and an instance that
    // changed nothing never wipes the banks another one received. Told
    // without building the image, which is only made to be written.
    const auto file = SettingsFiles::getBanksCacheFile();

    if ((file.existsAsFile() || ! banksCacheOnDisk) && banksCacheFingerprint() == banksCacheBaseline)
        return true;

    const auto image = buildBanksCacheImage();

    if (! writeTelling (file, image, "the file keeps the banks saved before"))
        return false;

    banksCacheBaseline = SettingsFiles::fingerprint (image);
    banksCacheOnDisk = true;
    return true;
}

//==============================================================================
void MidiCntrState::loadWindowGeometry()
{
    const auto file = SettingsFiles::getWindowGeometryFile();
    const auto read = SettingsFiles::readFile (file, SettingsFiles::ReadLimit::windowGeometry);
    const auto& block = read.bytes;

    if (read.status == SettingsFiles::ReadStatus::unusable && ! geometryWriteBlocked)
        geometryWriteBlocked = setAsideUnusable (file, SettingsFiles::describe (read.problem),
                                                 "the window opens at its first size") == juce::File();

    if (read.status != SettingsFiles::ReadStatus::ok || block.getSize() < SettingsFiles::WindowGeometry::minimumReadable)
        return;

    geometryBaseline = block;
    geometryOnDisk = true;
    mainBounds = readRectangle (block, 0);
    editorBounds = startupEditorBounds = readRectangle (block, 8);
    keyboardBounds = startupKeyboardBounds = readRectangle (block, 16);
    editorScale = startupEditorScale = (float) (readBigEndian16 (block, 24) / 1000.0);
    keyboardScale = startupKeyboardScale = (float) (readBigEndian16 (block, 26) / 1000.0);
}

juce::MemoryBlock MidiCntrState::windowGeometryImage() const
{
    using namespace SettingsFiles::WindowGeometry;

    // Bytes 28.. are not ours to read: what the file held there stays.
    juce::MemoryBlock block (size, true);
    block.copyFrom (geometryBaseline.getData(), 0, juce::jmin (geometryBaseline.getSize(), size));

    writeRectangle (block, 0, mainBounds);
    writeRectangle (block, 8, editorBounds);
    writeRectangle (block, 16, keyboardBounds);
    writeBigEndian16 (block, 24, scaleToPermille (editorScale));
    writeBigEndian16 (block, 26, scaleToPermille (keyboardScale));
    return block;
}

bool MidiCntrState::saveWindowGeometry()
{
    if (geometryWriteBlocked)
        return false;

    return writeIfChanged (SettingsFiles::getWindowGeometryFile(), windowGeometryImage(), geometryBaseline, geometryOnDisk,
                           "the window opens at the size saved before");
}

//==============================================================================
void MidiCntrState::accessPortsFile (int mode)
{
    PortsFile::makeComplete (portNames);

    if (mode == 0)
        readPortsFile();
    else if (mode == 1)
        writePortsFile();
}

void MidiCntrState::writePortsFile()
{
    if (portsWriteBlocked)
        return;

    PortsFile::makeComplete (portNames);
    portNames.set (3, juce::String (ports != nullptr ? ports->SysexChunkMode : 0));

    // The choice is written as it is made and again as the page closes: only
    // a change reaches the disk.
    writeIfChanged (SettingsFiles::getPortsFile(), PortsFile::build (portNames), portsBaseline, portsOnDisk,
                    "the file keeps the ports chosen before");
}

void MidiCntrState::readPortsFile()
{
    const auto file = SettingsFiles::getPortsFile();
    const auto read = SettingsFiles::readFile (file, SettingsFiles::ReadLimit::ports);
    const auto& content = read.bytes;

    // One that cannot be read goes aside and counts as missing; when it
    // cannot go aside it stays as it is, and this instance never writes it.
    if (read.status == SettingsFiles::ReadStatus::unusable)
        portsWriteBlocked = setAsideUnusable (file, SettingsFiles::describe (read.problem),
                                              "the MIDI ports are chosen anew") == juce::File();

    // Missing or short: no port is chosen, and the file is written once one is.
    if (content.getSize() < 3)
        return;

    portsBaseline = content;
    portsOnDisk = true;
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

    const auto bytes = SettingsFiles::readFileBytes (file, SettingsFiles::ReadLimit::startupPreset);
    return restorePresetChunk (bytes.getData(), bytes.getSize());
}
