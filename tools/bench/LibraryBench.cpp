// Benchmarks of the library as a musician's collection grows: loading a
// library file of 10,000 programs, importing a library file of 1,000 programs
// (half of them duplicates) into a library of 10,000, adding one program to
// it (and the first additions after opening a library of 10,000 and 100,000),
// and one step of scrolling the list through 10,000 rows with its repaint.
// Targets: the load and the import each under 200 ms. And what a safe write
// of that library costs: the write through a temporary file flushed to the
// disk, the folder flushed after the rename, and, for comparison, the read
// back of the whole file that the writer no longer does.

#include "FileMan.h"
#include "LibraryFile.h"
#include "ProgramData.h"
#include "QmsFile.h"
#include "SettingsFiles.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#if JUCE_LINUX
 #include <sys/mman.h>
 #include <unistd.h>
#endif

namespace
{
constexpr int largeLibrary = 10000;

// `count` programs of `distinct` different ones, all with the same name and
// category and differing only in their last bytes: the worst case for a
// rule that compares pairs byte by byte.
juce::MemoryBlock sameLookingRecords (int count, int distinct)
{
    juce::MemoryBlock records ((size_t) count * 1024, true);
    auto* bytes = static_cast<juce::uint8*> (records.getData());

    for (int k = 0; k < count; ++k)
    {
        auto* record = bytes + (size_t) k * 1024;

        for (int i = 0; i < 1024; ++i)
            record[i] = (juce::uint8) ((i * 7) & 0x7f);

        std::memcpy (record + ProgramLayout::nameOffset, "Same Old Pad    ", (size_t) ProgramLayout::nameLength);
        record[ProgramLayout::categoryOffset] = 7;

        const auto id = (k * 7919) % distinct;   // duplicates spread through the import
        record[1020] = (juce::uint8) (id & 0x7f);
        record[1021] = (juce::uint8) ((id >> 7) & 0x7f);
        record[1022] = (juce::uint8) ((id >> 14) & 0x7f);
    }

    return records;
}

juce::File writeLibraryFile (const juce::String& name, const juce::MemoryBlock& records)
{
    const auto file = SettingsFiles::getSettingsFolder().getChildFile (name);
    SettingsFiles::writeFileBytes (file, LibraryFile::buildImage (records));
    return file;
}

void libraryLoad10000 (benchmark::State& state)
{
    writeLibraryFile ("p12Lib.p12l", sameLookingRecords (largeLibrary, largeLibrary));

    int rows = 0;

    for (auto _ : state)
    {
        QmsFile list;
        list.loadDefaultLibrary();
        rows = list.getNumRows();
        benchmark::DoNotOptimize (rows);
    }

    state.counters["rows"] = rows;
}
BENCHMARK (libraryLoad10000)->Unit (benchmark::kMillisecond);

void libraryImport1000IntoLibraryOf10000 (benchmark::State& state)
{
    const auto library = sameLookingRecords (largeLibrary, largeLibrary);
    const auto importFile = writeLibraryFile ("Import.p12l", sameLookingRecords (1000, 500));
    FileMan::setChooserForTesting ([importFile] (const FileMan::ChooserRequest&) { return importFile; });

    QmsFile list;

    for (auto _ : state)
    {
        state.PauseTiming();
        list.libraryBlock = library;
        state.ResumeTiming();

        // The whole LOAD "From Library File": dialog, read, duplicate rule, append.
        list.stageLibraryFile();
        list.commitStaged (true);
        benchmark::DoNotOptimize (list.getNumRows());
    }

    FileMan::setChooserForTesting ({});
    state.counters["staged"] = (double) (list.stagingBlock.getSize() / 1024);
}
BENCHMARK (libraryImport1000IntoLibraryOf10000)->Unit (benchmark::kMillisecond);

void libraryAddOneToLibraryOf10000 (benchmark::State& state)
{
    // Each round adds one more different program, the worst case for the
    // duplicate check: all of them look alike but for their last bytes.
    const int rounds = 2000;
    const auto programs = sameLookingRecords (largeLibrary + rounds, largeLibrary + rounds);

    QmsFile list;
    list.takeLibrary (juce::MemoryBlock (programs.getData(), (size_t) largeLibrary * 1024), {});
    int next = largeLibrary;

    for (auto _ : state)
    {
        if (next == largeLibrary + rounds)
        {
            state.PauseTiming();
            list.takeLibrary (juce::MemoryBlock (programs.getData(), (size_t) largeLibrary * 1024), {});
            next = largeLibrary;
            state.ResumeTiming();
        }

        list.addRecord ("Same Old Pad", juce::MemoryBlock (static_cast<const char*> (programs.getData()) + (size_t) next++ * 1024, 1024));
        benchmark::DoNotOptimize (list.getNumRows());
    }
}
BENCHMARK (libraryAddOneToLibraryOf10000)->Unit (benchmark::kMicrosecond);

// A page mapped right after a block's last page, while this lives (Linux).
struct AddressTakenAfter
{
    AddressTakenAfter (const void* data, size_t size)
    {
       #if JUCE_LINUX
        const auto pageSize = (uintptr_t) ::sysconf (_SC_PAGESIZE);
        const auto end = ((uintptr_t) data + size + pageSize - 1) / pageSize * pageSize;
        page = ::mmap ((void*) end, pageSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        this->size = pageSize;
       #else
        juce::ignoreUnused (data, size);
       #endif
    }

    ~AddressTakenAfter()
    {
       #if JUCE_LINUX
        if (page != MAP_FAILED)
            ::munmap (page, size);
       #endif
    }

    void* page = nullptr;
    size_t size = 0;
};

// The first additions after the library was opened from its file, and as
// many after them, at 10,000 and 100,000 programs: the duplicate check, the
// record appended to the library block, rows and counts. Eight at a time:
// the file's last page has room for a few records, so the first addition
// that needs the block to grow may come a few after the opening. The time
// shown is that of the eight; "perAddition" the time of one.
// Target: the first within twice the time of a later one.
template <int libraryPrograms, bool first>
void libraryAdditionsAfterOpening (benchmark::State& state)
{
    constexpr int additions = 8;
    const auto records = sameLookingRecords (libraryPrograms + 2 * additions, libraryPrograms + 2 * additions);
    const auto programAt = [&records] (int n)
    {
        return juce::MemoryBlock (static_cast<const char*> (records.getData()) + (size_t) n * 1024, 1024);
    };

    writeLibraryFile ("p12Lib.p12l", juce::MemoryBlock (records.getData(), (size_t) libraryPrograms * 1024));

    for (auto _ : state)
    {
        state.PauseTiming();
        auto list = std::make_unique<QmsFile>();
        list->loadDefaultLibrary();

        // In a host other mappings follow the library's block, so growing
        // past the memory it has moves it.
        const AddressTakenAfter taken (list->libraryBlock.getData(), list->libraryBlock.getRoom());

        if (! first)
            for (int k = 0; k < additions; ++k)
                list->addRecord ("Same Old Pad", programAt (libraryPrograms + additions + k));

        state.ResumeTiming();

        for (int k = 0; k < additions; ++k)
            list->addRecord ("Same Old Pad", programAt (libraryPrograms + k));

        benchmark::DoNotOptimize (list->getNumRecords());

        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }

    state.counters["perAddition"] = benchmark::Counter ((double) (state.iterations() * additions),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE (libraryAdditionsAfterOpening, largeLibrary, true)->Unit (benchmark::kMicrosecond)->Iterations (20);
BENCHMARK_TEMPLATE (libraryAdditionsAfterOpening, largeLibrary, false)->Unit (benchmark::kMicrosecond)->Iterations (20);
BENCHMARK_TEMPLATE (libraryAdditionsAfterOpening, 100000, true)->Unit (benchmark::kMicrosecond)->Iterations (10);
BENCHMARK_TEMPLATE (libraryAdditionsAfterOpening, 100000, false)->Unit (benchmark::kMicrosecond)->Iterations (10);

// One row of scrolling through 10,000 (and 100,000) rows and the list's
// repaint of its 15 rows and scroll bar (the list is opaque: nothing behind
// it is repainted).
template <int libraryPrograms>
void libraryScrollOneRow (benchmark::State& state)
{
    QmsFile list;
    list.rowsWidth = 302;
    list.setSize (334, 510);
    list.takeLibrary (sameLookingRecords (libraryPrograms, libraryPrograms), {});
    list.selectRow (20);

    juce::Image canvas (juce::Image::ARGB, list.getWidth(), list.getHeight(), false, juce::SoftwareImageType());
    int position = 0;

    for (auto _ : state)
    {
        position = (position + 1) % list.getNumRows();
        list.scrollTo (position);

        juce::Graphics g (canvas);
        list.paintEntireComponent (g, false);
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK_TEMPLATE (libraryScrollOneRow, largeLibrary)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (libraryScrollOneRow, 100000)->Unit (benchmark::kMicrosecond);

void libraryWrite10000 (benchmark::State& state)
{
    const auto records = sameLookingRecords (largeLibrary, largeLibrary);
    const auto file = SettingsFiles::getSettingsFolder().getChildFile ("Written.p12l");

    for (auto _ : state)
        benchmark::DoNotOptimize (LibraryFile::write (file, records));

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) file.getSize());
}
BENCHMARK (libraryWrite10000)->Unit (benchmark::kMillisecond)->UseRealTime();

void libraryReadBackAfterWrite10000 (benchmark::State& state)
{
    const auto records = sameLookingRecords (largeLibrary, largeLibrary);
    const auto file = SettingsFiles::getSettingsFolder().getChildFile ("Written.p12l");
    LibraryFile::write (file, records);
    const auto image = LibraryFile::buildImage (records);

    for (auto _ : state)
    {
        juce::MemoryBlock readBack;
        file.loadFileAsData (readBack);
        benchmark::DoNotOptimize (readBack == image);
    }
}
BENCHMARK (libraryReadBackAfterWrite10000)->Unit (benchmark::kMillisecond)->UseRealTime();
}
