// Benchmarks of the librarian window as a musician feels it: opening its
// content on the preset bank, the first showing of a library of 10,000
// programs (file read, rows, counts and paint), applying a library program
// with a press on its row, selecting a preset-bank slot, and painting a page.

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
        content.reset();   // writes the library back: not what is measured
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
}
