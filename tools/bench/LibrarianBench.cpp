// Benchmarks of the librarian window as a musician feels it: opening its
// content on the preset bank, the first showing of a library of 10,000
// programs (file read, rows, counts and paint), applying a library program
// with a press on its row, selecting a preset-bank slot, and painting a page.
// With a library of 100,000 programs: its first showing, a category chosen,
// ADD CURRENT, and the close of the page with nothing changed (on the message
// thread, and until the model has found there is nothing to write); and the
// write itself when one program was added.
// Targets at 100,000: open under 1 s, a category under 20 ms, a close with no
// change under 20 ms, ADD CURRENT as fast as with 10,000.

#include "LibClass.h"
#include "LibraryFile.h"
#include "Lib_Manager_Comp.h"
#include "Plugin_Bank.h"
#include "ProgramData.h"
#include "SettingsFiles.h"
#include "VarnixAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace
{
constexpr int largeLibrary = 10000;
constexpr int hugeLibrary = 100000;

juce::MemoryBlock distinctRecords (int count)
{
    juce::MemoryBlock records ((size_t) count * 1024, true);
    auto* bytes = static_cast<juce::uint8*> (records.getData());

    for (int k = 0; k < count; ++k)
    {
        auto* record = bytes + (size_t) k * 1024;

        for (int i = 0; i < 1024; ++i)
            record[i] = (juce::uint8) ((i * 7 + k) & 0x7f);

        const auto name = ("Sound " + juce::String (k + 1)).paddedRight (' ', ProgramLayout::nameLength);
        std::memcpy (record + ProgramLayout::nameOffset, name.toRawUTF8(), (size_t) ProgramLayout::nameLength);
        record[ProgramLayout::categoryOffset] = (juce::uint8) (k % ProgramLayout::numCategories);
    }

    return records;
}

void paintInto (juce::Component& component, juce::Image& canvas)
{
    juce::Graphics g (canvas);
    component.paintEntireComponent (g, false);
}

juce::Image canvasFor (const juce::Component& component)
{
    return juce::Image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
}

// A press on each of the 15 rows shown in turn, and the list's repaint.
template <typename Press>
void pressRowsInTurn (benchmark::State& state, VarnixAudioProcessor& processor, ProgramRowList& list, Press&& press)
{
    auto canvas = canvasFor (list);
    int row = 0;

    for (auto _ : state)
    {
        row = (row + 1) % 15;
        press (row);
        paintInto (list, canvas);
    }

    juce::Array<CommandCode> discarded;
    processor.model.takeCommands (discarded);
}

// The window's content built and painted whole, on its first tab.
void librarianOpenOnPresetBank (benchmark::State& state)
{
    VarnixAudioProcessor processor;
    juce::Image canvas (juce::Image::ARGB, Lib_Manager_Comp::width, Lib_Manager_Comp::height, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        Lib_Manager_Comp content (&processor);
        content.setSize (Lib_Manager_Comp::width, Lib_Manager_Comp::height);
        paintInto (content, canvas);
    }
}
BENCHMARK (librarianOpenOnPresetBank)->Unit (benchmark::kMillisecond);

// The library tab shown for the first time with a default library of 10,000
// programs: the file read, the rows, the counts and the paint.
void librarianFirstLibraryTabOf10000 (benchmark::State& state)
{
    VarnixAudioProcessor processor;
    const auto records = distinctRecords (largeLibrary);
    juce::Image canvas (juce::Image::ARGB, Lib_Manager_Comp::width, Lib_Manager_Comp::height, true, juce::SoftwareImageType());
    int rows = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        SettingsFiles::writeFileBytes (SettingsFiles::getLibraryFile(), LibraryFile::buildImage (records));
        auto content = std::make_unique<Lib_Manager_Comp> (&processor);
        content->setSize (Lib_Manager_Comp::width, Lib_Manager_Comp::height);
        state.ResumeTiming();

        content->showLibrary();
        paintInto (*content, canvas);
        rows = content->getLibraryPanel()->getList().getNumRows();

        state.PauseTiming();
        content.reset();   // hands the library back: not what is measured
        processor.model.library.waitUntilWritten();
        state.ResumeTiming();
    }

    state.counters["rows"] = rows;
}
BENCHMARK (librarianFirstLibraryTabOf10000)->Unit (benchmark::kMillisecond);

// A press on a library row: the row selected, the program applied as the
// current host program and edit buffer, the buttons updated, the rows repainted.
void librarianApplyLibraryProgramOf10000 (benchmark::State& state)
{
    VarnixAudioProcessor processor;
    LibClass page (&processor);
    page.setSize (1000, 528);
    page.getList().stageRecords (distinctRecords (largeLibrary), 0);
    page.getList().commitStaged (false);
    pressRowsInTurn (state, processor, page.getList(), [&] (int row) { page.getList().selectRow (row); });
}
BENCHMARK (librarianApplyLibraryProgramOf10000)->Unit (benchmark::kMicrosecond);

// A press on a preset-bank slot: the slot becomes the current host program and the edit buffer.
void librarianSelectPresetBankSlot (benchmark::State& state)
{
    VarnixAudioProcessor processor;
    Plugin_Bank page (&processor);
    page.setSize (1000, 528);
    pressRowsInTurn (state, processor, page.getList(), [&] (int slot)
    {
        page.getList().showSlot (slot);
        page.plugFileChanged (Plugin_File::slotPressed, 0);
    });
}
BENCHMARK (librarianSelectPresetBankSlot)->Unit (benchmark::kMicrosecond);

// The whole library page painted (list, chooser with its counts, buttons).
void librarianPaintLibraryPage (benchmark::State& state)
{
    VarnixAudioProcessor processor;
    LibClass page (&processor);
    page.setSize (1000, 528);
    page.getList().stageRecords (distinctRecords (200), 0);
    page.getList().commitStaged (false);
    auto canvas = canvasFor (page);

    for (auto _ : state)
        paintInto (page, canvas);
}
BENCHMARK (librarianPaintLibraryPage)->Unit (benchmark::kMicrosecond);

//==============================================================================
// A library of 100,000 programs.
struct HugeLibrary
{
    HugeLibrary()
    {
        SettingsFiles::writeFileBytes (SettingsFiles::getLibraryFile(), LibraryFile::buildImage (distinctRecords (hugeLibrary)));
    }

    // The library page as the window shows it first: the file read, rows, counts.
    std::unique_ptr<Lib_Manager_Comp> open()
    {
        auto content = std::make_unique<Lib_Manager_Comp> (&processor);
        content->setSize (Lib_Manager_Comp::width, Lib_Manager_Comp::height);
        content->showLibrary();
        return content;
    }

    VarnixAudioProcessor processor;
};

void libraryOpen100000 (benchmark::State& state)
{
    HugeLibrary library;
    juce::Image canvas (juce::Image::ARGB, Lib_Manager_Comp::width, Lib_Manager_Comp::height, true, juce::SoftwareImageType());
    int rows = 0;

    for (auto _ : state)
    {
        auto content = library.open();
        paintInto (*content, canvas);
        rows = content->getLibraryPanel()->getList().getNumRows();

        state.PauseTiming();
        content.reset();
        library.processor.model.library.waitUntilWritten();
        state.ResumeTiming();
    }

    state.counters["rows"] = rows;
}
BENCHMARK (libraryOpen100000)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);

// A category button: the rows of that category, the counts, the list and the chooser repainted.
void libraryChooseCategoryOf100000 (benchmark::State& state)
{
    HugeLibrary library;
    auto content = library.open();
    auto& page = *content->getLibraryPanel();
    auto canvas = canvasFor (page.getList());
    int category = 0;

    for (auto _ : state)
    {
        category = (category + 1) % ProgramLayout::numCategories;
        page.categorySelected (category);
        paintInto (page.getList(), canvas);
    }

    state.counters["rows"] = page.getList().getNumRows();
}
BENCHMARK (libraryChooseCategoryOf100000)->Unit (benchmark::kMillisecond);

// ADD CURRENT answered with OK: the duplicate check, the record appended, rows
// and counts, the new row selected and applied as the program being edited.
template <int libraryPrograms>
void libraryAddCurrentTo (benchmark::State& state)
{
    VarnixAudioProcessor processor;
    LibClass page (&processor);
    page.setSize (1000, 528);
    page.getList().takeLibrary (distinctRecords (libraryPrograms), {});
    auto program = processor.model.getEditBuffer();
    int n = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        program[0] = (char) (n & 0x7f);
        program[1] = (char) ((n >> 7) & 0x7f);
        program[2] = (char) ((n++ >> 14) & 0x7f);
        processor.model.applyProgramToCurrentHostProgram (static_cast<const juce::uint8*> (program.getData()));
        state.ResumeTiming();

        page.libButClicked (nullptr, libButAddCurrent);
        page.getDialog()->getOkButton().notifyClicked();
    }

    state.counters["records"] = page.getList().getNumRecords();
    juce::Array<CommandCode> discarded;
    processor.model.takeCommands (discarded);
}
BENCHMARK_TEMPLATE (libraryAddCurrentTo, largeLibrary)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (libraryAddCurrentTo, hugeLibrary)->Unit (benchmark::kMicrosecond);

// The page closed with nothing changed: what the message thread spends, or
// the time until the model has found that nothing is to be written.
void libraryCloseUnchanged (benchmark::State& state, bool untilDecided)
{
    HugeLibrary library;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto content = library.open();
        state.ResumeTiming();

        content.reset();

        if (! untilDecided)
            state.PauseTiming();

        library.processor.model.library.waitUntilWritten();

        if (! untilDecided)
            state.ResumeTiming();
    }
}

void libraryCloseUnchanged100000 (benchmark::State& state)            { libraryCloseUnchanged (state, false); }
void libraryCloseUnchangedUntilDecided100000 (benchmark::State& state) { libraryCloseUnchanged (state, true); }
BENCHMARK (libraryCloseUnchanged100000)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);
BENCHMARK (libraryCloseUnchangedUntilDecided100000)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);

// The write after one program was added, off the message thread: the
// comparison, the file read again (another instance may have written it),
// and the write through a temporary file flushed to the disk.
void librarySaveOneAddedOf100000 (benchmark::State& state)
{
    HugeLibrary library;
    auto& keeper = library.processor.model.library;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto opened = keeper.open();
        const auto added = distinctRecords (1);
        opened.records.append (added.getData(), added.getSize());
        state.ResumeTiming();

        keeper.keep (std::move (opened.records), opened.baseline);
        keeper.waitUntilWritten();

        state.PauseTiming();
        SettingsFiles::writeFileBytes (SettingsFiles::getLibraryFile(), LibraryFile::buildImage (distinctRecords (hugeLibrary)));
        state.ResumeTiming();
    }
}
BENCHMARK (librarySaveOneAddedOf100000)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
}
