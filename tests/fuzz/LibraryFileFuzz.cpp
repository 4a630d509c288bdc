// The library file (".p12l") of any length and content as the default
// library: it is opened as the librarian opens it, changed as the user
// changes it (additions, renames, deletions, a category shown, the file
// imported into itself), and handed back at the close. What the file holds
// afterwards is exactly the library as it was left (emptied too), or the
// file untouched when nothing changed; with a second instance that added a program
// meanwhile, both instances' work.
//
// Input: a flags byte, eight operation bytes, then the file's content.

#include "FuzzInput.h"
#include "LibraryFile.h"
#include "LibraryKeeper.h"
#include "LibraryRecords.h"
#include "ProgramData.h"
#include "QmsFile.h"
#include "SettingsFiles.h"

#include <cstring>

namespace
{
juce::MemoryBlock programFrom (uint8_t seed)
{
    juce::MemoryBlock program (1024);

    for (size_t i = 0; i < program.getSize(); ++i)
        program[i] = (char) ((i * 31 + seed * 7) & 0x7f);

    return program;
}

juce::MemoryBlock recordsOf (const juce::File& file)
{
    return LibraryFile::read (file).records;
}

void put (const juce::File& file, const std::vector<uint8_t>& content)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (content.data(), content.size());
}

// One operation of the user's on the library shown.
void apply (QmsFile& list, uint8_t op, const juce::MemoryBlock& fileContent)
{
    const auto value = (uint8_t) (op >> 3);

    switch (op & 7)
    {
        case 0: list.addRecord ("Fuzz " + juce::String (value), programFrom (value)); break;
        case 1: list.selectRow (value % juce::jmax (1, list.getNumRows())); list.deleteSelected(); break;
        case 2: list.renameRecord (value % juce::jmax (1, list.getNumRecords()), "Renamed " + juce::String (value), value % 26); break;
        case 3: list.filterCategory = value % 26; list.rebuildIndex (QmsFile::filterCategoryRecords); break;
        case 4: list.rebuildIndex (QmsFile::allRecords); break;
        case 5: list.stageRecords (fileContent, LibraryFile::markerSize); list.commitStaged ((value & 1) != 0); break;
        case 6: list.addRecord ({}, LibraryRecords::recordAt (list.libraryBlock, value % juce::jmax (1, list.getNumRecords()))); break;
        default: break;
    }

    FuzzEnvironment::require (list.libraryBlock.getSize() % 1024 == 0);
    FuzzEnvironment::require (list.getNumRows() <= list.getNumRecords());
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::setUp();
    juce::MessageManager::getInstance();   // the list is a component: this thread is its message thread
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzInput input (data, size);
    FuzzEnvironment::emptySettingsFolder();

    const auto flags = input.byte();
    const auto ops = input.take (8);
    const auto content = input.rest();
    const juce::MemoryBlock fileContent (content.data(), content.size());
    const auto file = SettingsFiles::getLibraryFile();
    put (file, content);

    const auto original = LibraryFile::recordsOf (fileContent);
    UserNotices notices;
    LibraryKeeper keeper (notices), other (notices);

    auto opened = keeper.open();
    FuzzEnvironment::require (opened.records == original);
    FuzzEnvironment::require (opened.message.isEmpty());

    // A second instance that opened the same file and adds a program before this one closes.
    const bool second = (flags & 1) != 0;
    auto otherOpened = other.open();
    const auto otherAdds = programFrom ((uint8_t) (200 + (flags >> 1)));

    QmsFile list;
    list.takeLibrary (std::move (opened.records), opened.baseline);

    for (auto op : ops)
        apply (list, op, fileContent);

    const juce::MemoryBlock left (list.libraryBlock.getData(), list.libraryBlock.getSize());

    if (second)
    {
        otherOpened.records.append (otherAdds.getData(), otherAdds.getSize());
        other.keep (std::move (otherOpened.records), otherOpened.baseline);
        other.waitUntilWritten();
    }

    const auto beforeClose = recordsOf (file);
    keeper.keep (list.libraryBlock.release(), list.getBaseline());
    keeper.waitUntilWritten();
    const auto after = recordsOf (file);

    const bool changed = left != original;

    if (! changed)
    {
        FuzzEnvironment::require (after == beforeClose);   // nothing written
    }
    else if (! second)
    {
        FuzzEnvironment::require (after == left);   // an emptied library too: head and tail
    }
    else
    {
        // This instance's changes made to the other's file: its own records
        // all there, the other's addition kept unless this one removed it.
        const auto diskHashes = LibraryFile::hashesOf (beforeClose);
        const auto expected = LibraryFile::merge (beforeClose, diskHashes, LibraryFile::hashesOf (original),
                                                  left, LibraryFile::hashesOf (left));
        FuzzEnvironment::require (LibraryFile::hashesOf (expected) == diskHashes ? after == beforeClose : after == expected);

        for (int n = 0; n < LibraryRecords::count (left); ++n)
            FuzzEnvironment::require (LibraryRecords::blockContainsRecord (after, LibraryRecords::recordAt (left, n)));
    }

    FuzzEnvironment::require (! notices.hasPending());
    return 0;
}
