#pragma once

#include "FileMan.h"
#include "LibraryFile.h"
#include "ProgramData.h"
#include "QmsFile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

// Records, library files and choosers for the library's tests.
namespace LibraryTestSupport
{
// A program with its own parameter bytes (from `seed`), its name and category.
inline juce::MemoryBlock makeRecord (const juce::String& name, int category, int seed = 0)
{
    juce::MemoryBlock record ((size_t) ProgramLayout::size, true);

    for (size_t i = 0; i < record.getSize(); ++i)
        record[i] = (char) ((i * 7 + (size_t) seed * 13) & 0x7f);

    writeProgramName (record, (size_t) ProgramLayout::nameOffset, name);
    record[(size_t) ProgramLayout::categoryOffset] = (char) category;
    return record;
}

inline juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> blocks)
{
    juce::MemoryBlock all;

    for (const auto& block : blocks)
        all.append (block.getData(), block.getSize());

    return all;
}

inline juce::MemoryBlock recordOf (const juce::MemoryBlock& block, int n)
{
    return { static_cast<const char*> (block.getData()) + (size_t) n * 1024, 1024 };
}

// A library file: head, the records, tail.
inline juce::MemoryBlock libraryFileOf (const juce::MemoryBlock& records)
{
    return joined ({ juce::MemoryBlock (LibraryFile::head, LibraryFile::markerSize), records,
                     juce::MemoryBlock (LibraryFile::tail, LibraryFile::markerSize) });
}

// The ProgramDump the synthesizer sends for one program.
inline juce::MemoryBlock programDumpOf (const juce::MemoryBlock& program, int slot)
{
    const juce::uint8 header[] = { 0xf0, 0x01, 0x2b, 0x02, 0x00, (juce::uint8) slot };
    const juce::uint8 end = 0xf7;
    return joined ({ juce::MemoryBlock (header, sizeof (header)),
                     packProgramData (program.getData(), program.getSize()), juce::MemoryBlock (&end, 1) });
}

// Answers every file chooser while it lives: the given file, or a cancel.
class ScopedChooserAnswer
{
public:
    explicit ScopedChooserAnswer (std::optional<juce::File> answer)
    {
        FileMan::setChooserForTesting ([this, answer] (const FileMan::ChooserRequest& request)
        {
            requests.push_back (request);
            return answer;
        });
    }

    ~ScopedChooserAnswer() { FileMan::setChooserForTesting ({}); }

    std::vector<FileMan::ChooserRequest> requests;

    JUCE_DECLARE_NON_COPYABLE (ScopedChooserAnswer)
};

// What a list told its listener, in order: (201, record), (202, 100), or (0, 0) for a double-click.
struct RecordingListener : public QmsFileListener
{
    void qmsFileChanged (int code, int value) override { events.emplace_back (code, value); }
    void qmsFileDoubleClicked (int a, int b) override { events.emplace_back (a, b); doubleClicks++; }

    std::vector<std::pair<int, int>> eventsWithCode (int code) const
    {
        std::vector<std::pair<int, int>> matching;

        for (const auto& e : events)
            if (e.first == code)
                matching.push_back (e);

        return matching;
    }

    std::vector<std::pair<int, int>> events;
    int doubleClicks = 0;
};

// The list as the library panel lays it out: rows 302 wide, 15 rows of 34 pixels, a scroll bar beside.
inline void layOutAsLibraryPanel (QmsFile& list)
{
    list.rowsWidth = 302;
    list.setBounds (20, 10, 334, 510);
}

// `count` distinct programs named "Program n" with categories cycling through 0..25, as the library.
inline void fillLibrary (QmsFile& list, int count)
{
    // One block of its final size: growing it record by record copies it again each time.
    juce::MemoryBlock records ((size_t) count * 1024);

    for (int n = 0; n < count; ++n)
    {
        const auto record = makeRecord ("Program " + juce::String (n + 1), n % ProgramLayout::numCategories, n);
        records.copyFrom (record.getData(), n * 1024, record.getSize());
    }

    list.stageRecords (records, 0);
    list.commitStaged (false);
}
}
