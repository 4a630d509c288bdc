#include "QmsFile.h"
#include "Bank_Program.h"
#include "FileMan.h"
#include "LibraryRecords.h"
#include "SettingsFiles.h"

namespace
{
enum DialogCode
{
    programBankFileDialog = 3,
    libraryFileDialog = 4,
    saveLibraryDialog = 104
};
}

void QmsFile::stageProgramBankFile()
{
    stagingBlock.reset();
    refusal.clear();

    FileMan files (this);

    if (files.chooseFile (FileMan::loadMode, programBankFileDialog))
        stageSysexBankFile (files);
}

bool QmsFile::stageLibraryFile()
{
    // Emptied whatever the answer; before the dialog, so nothing here is
    // touched after it when the window closed under it.
    stagingBlock.reset();
    refusal.clear();

    FileMan files (this);

    if (! files.chooseFile (FileMan::loadMode, libraryFileDialog))
        return false;

    // The library dialog offers program-bank files too: those are read as the
    // program banks they are, not as records they do not hold.
    if (juce::File (files.chosenPath).hasFileExtension ("p12b"))
    {
        stageSysexBankFile (files);
        return true;
    }

    // Any library this plug-in writes loads back, whatever its size.
    const auto& bytes = files.readFile (files.chosenPath, SettingsFiles::ReadLimit::memoryBound());

    if (LibraryFile::recordCountOf (bytes.getSize()) == 0)
        refusal = files.describeRefusal ("holds no whole program: it is " + juce::String ((juce::int64) bytes.getSize())
                                         + " bytes long, and a library file holds a 13-byte head and programs of 1024 bytes each.");
    else
        stageRecords (bytes, LibraryFile::markerSize);

    return true;
}

void QmsFile::stageSysexBankFile (FileMan& files)
{
    if (! files.readSysexBank (files.chosenPath))
    {
        refusal = files.describeRefusal (FileMan::lacksProgramDumps);
        return;
    }

    // A bank holds 99 programs; dumps past the 99th are dropped by the bank, so
    // staging more would only stage empty records.
    const auto count = juce::jmin (files.lastProgram->dumpCount, Bank_Program::numSlots);

    Bank_Program scratch ("Library Import");
    scratch.importSysexBank (files.fileBytes);
    stageBank (scratch, count);
}

//==============================================================================
juce::MemoryBlock QmsFile::buildLibraryFile() const
{
    return LibraryFile::buildImage (libraryBlock.getData(), libraryBlock.getSize());
}

QmsFile::SaveResult QmsFile::saveLibrary (const juce::File& file) const
{
    // An empty library is saved as the close saves it: head and tail alone,
    // a file every reader opens as a library without programs.
    const auto written = LibraryFile::write (file, libraryBlock.getData(), libraryBlock.getSize());
    saveFailure = SettingsFiles::describe (written);
    return written ? SaveResult::saved : SaveResult::failed;
}

QmsFile::SaveResult QmsFile::saveLibraryAs()
{
    FileMan files (this);

    if (! files.chooseFile (FileMan::saveMode, saveLibraryDialog, "Untitled"))
        return SaveResult::cancelled;

    return saveLibrary (juce::File (files.chosenPath));
}

bool QmsFile::loadDefaultLibrary()
{
    const auto file = SettingsFiles::getLibraryFile();

    if (file == juce::File() || ! file.existsAsFile())
        return false;

    return loadLibraryFile (file);
}

bool QmsFile::loadLibraryFile (const juce::File& file)
{
    auto read = LibraryFile::read (file);
    const auto loaded = ! read.records.isEmpty();

    // A file without a whole record after its head leaves the library as it was.
    if (loaded)
    {
        auto hashes = LibraryFile::hashesOf (read.records);
        takeLibrary (std::move (read.records), { true, std::move (hashes) });
    }
    else
    {
        rebuildIndex (allRecords);
    }

    return loaded;
}

void QmsFile::takeLibrary (juce::MemoryBlock records, LibraryFile::Baseline newBaseline)
{
    // With room for the additions to come, so none of them moves the library.
    libraryBlock.take (std::move (records));
    baseline = std::move (newBaseline);
    recordsReplaced();
    recordsAreBaseline = true;
    rebuildIndex (allRecords);

    // The duplicate check's index is made with the opening, so the first
    // addition costs what every later one does.
    updateIndex();
}
