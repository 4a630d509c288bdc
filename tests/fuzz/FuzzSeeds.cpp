// fuzz_seeds <folder>: writes each harness's seed corpus into
// <folder>/<harness>/, made by code from the simulated synthesizer's
// programs and the plug-in's own chunks (nothing from the maker's files).

#include "FuzzInput.h"
#include "HostStateChunks.h"
#include "LibraryFile.h"
#include "PresetBankWrapper.h"
#include "SimulatedProphet12.h"
#include "VarnixAudioProcessor.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using Bytes = std::vector<uint8_t>;
using Sim = SimulatedProphet12;

// Set in main from the command line; every write lands beneath it.
juce::File root;

// Makes the harness's folder if needed and overwrites any file of that name, so rerunning the tool
// replaces the seeds.
void write (const juce::String& harness, const juce::String& name, const Bytes& bytes)
{
    const auto folder = root.getChildFile (harness);
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (bytes.data(), bytes.size());
}

Bytes join (std::initializer_list<Bytes> parts)
{
    Bytes all;

    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());

    return all;
}

//==============================================================================
// MidiInputFuzz: mode, transfer kind, then pieces each led by its delivery byte.
Bytes deliver (uint8_t mode, uint8_t kind, const std::vector<Bytes>& messages, int pieceSize, bool endPartial = false)
{
    // Each message is cut into pieces of at most pieceSize bytes, each led by its length minus
    // one: a 150-byte message with pieceSize 64 gives pieces of 64, 64 and 22, led by 63, 63 and
    // 21. An empty message adds nothing, and pieceSize must be at least 1 for the loop to advance.
    Bytes input { mode, kind };

    for (const auto& message : messages)
        for (size_t start = 0; start < message.size(); start += (size_t) pieceSize)
        {
            const auto count = std::min ((size_t) pieceSize, message.size() - start);
            input.push_back ((uint8_t) (count - 1));
            input.insert (input.end(), message.begin() + (long) start, message.begin() + (long) (start + count));
        }

    // Adds a piece whose lead byte claims more bytes than follow, holding only a SysEx start, so
    // the input ends partway through a message.
    if (endPartial)
        input.insert (input.end(), { 0xc0, 0xf0 });

    return input;
}

// Control change status is 0xb0 plus the channel counted from 0, so channel must be 0..15.
Bytes cc (int controller, int value, int channel = 0) { return { (uint8_t) (0xb0 + channel), (uint8_t) controller, (uint8_t) value }; }

void midiInputSeeds()
{
    const auto program = Sim::makeProgram (2, 10);
    const auto dump = Sim::makeProgramDump (0x2b, 2, 10, program);
    const auto lastOfBank = Sim::makeProgramDump (0x2b, 1, 98, Sim::makeProgram (1, 98));
    const auto editBuffer = Sim::makeEditBufferDump (0x2a, Sim::makeProgram (0, 3));
    Bytes globals (30);

    // Values 0, 3, ... 87, all below 128, so every byte stays a MIDI data byte.
    for (size_t i = 0; i < globals.size(); ++i)
        globals[i] = (uint8_t) (i * 3);

    // The dump's first 600 bytes: a SysEx message with no end, which needs the dump to be at least
    // that long.
    const Bytes cut (dump.begin(), dump.begin() + 600);
    // An NRPN select and data entry (99, 98, 6, 38) plus program change, pitch bend at centre,
    // note on, note on with velocity 0, note off, clock and poly aftertouch.
    const std::vector<Bytes> channelMessages { cc (99, 0), cc (98, 5), cc (6, 0), cc (38, 64), cc (38, 65), cc (32, 2),
                                               { 0xc2, 7 }, cc (1, 90, 3), { 0xe0, 0x00, 0x40 }, { 0x9f, 60, 100 },
                                               { 0x9f, 60, 0 }, { 0x80, 61, 0 }, { 0xf8 }, { 0xa0, 60, 3 } };

    write ("MidiInputFuzz", "dump-whole", deliver (0, 0, { dump }, 64));
    // Pieces of 7 split the dump across many deliveries.
    write ("MidiInputFuzz", "dump-in-small-pieces", deliver (0, 0, { dump }, 7));
    write ("MidiInputFuzz", "receive-one-bank-last", deliver (3, 1, { lastOfBank }, 64));
    write ("MidiInputFuzz", "receive-user-banks", deliver (3, 2, { lastOfBank, dump }, 64));
    write ("MidiInputFuzz", "edit-buffer-keyboard", deliver (0, 0, { editBuffer }, 64));
    write ("MidiInputFuzz", "globals-during-check", deliver (4, 0, { Sim::makeGlobalsDump (0x2b, globals) }, 16));
    write ("MidiInputFuzz", "channel-messages", deliver (0, 0, channelMessages, 64));
    // The cut dump, then a whole one, then the trailing partial piece.
    write ("MidiInputFuzz", "partial-then-new", deliver (0, 0, { cut, dump }, 64, true));
    write ("MidiInputFuzz", "device-inquiry", deliver (0, 0, { { 0xf0, 0x7e, 0x00, 0x06, 0x02, 0x01, 0xf7 } }, 64));
}

//==============================================================================
Bytes toBytes (const juce::MemoryBlock& block)
{
    // Copies the block's bytes into a vector.
    const auto* p = static_cast<const uint8_t*> (block.getData());
    return Bytes (p, p + block.getSize());
}

void hostStateSeeds()
{
    // A processor of its own, apart from FuzzEnvironment's; main's setUp keeps its settings in the
    // temporary folder.
    VarnixAudioProcessor processor;
    juce::MemoryBlock bank, program, made;
    processor.setCurrentProgram (7);
    processor.getStateInformation (bank);
    processor.getCurrentProgramStateInformation (program);
    // Takes the first 1024 bytes of a simulated program.
    VarnixAudioProcessor::makeProgramStateChunk (juce::MemoryBlock (Sim::makeProgram (3, 3).data(), 1024), made);

    write ("HostStateFuzz", "bank-chunk", toBytes (bank));
    write ("HostStateFuzz", "wrapped-bank-chunk", toBytes (PresetBankWrapper::wrap (bank)));
    write ("HostStateFuzz", "program-chunk", toBytes (program));
    write ("HostStateFuzz", "library-program", toBytes (made));
    // Seven bytes, the start of the header text that HostStateFuzz puts in front of a bank chunk.
    write ("HostStateFuzz", "short", { 'V', 'u', 'r', 'a', 'z', 'e', 'r' });
    write ("HostStateFuzz", "wrapper-in-a-wrapper", toBytes (PresetBankWrapper::wrap (PresetBankWrapper::wrap (bank))));

    // The bank's header over bytes that are no programs.
    juce::MemoryBlock headerOnly (bank.getData(), HostStateChunks::bankHeaderSize);
    // Growing to bankSlotsEnd with true zero-fills everything after the header.
    headerOnly.setSize (HostStateChunks::bankSlotsEnd, true);
    write ("HostStateFuzz", "header-over-zeros", toBytes (headerOnly));
}

void sysexFileSeeds()
{
    Bytes bankFile;

    // Ninety-nine dumps, slots 0..98, back to back in one file.
    for (int slot = 0; slot < 99; ++slot)
    {
        const auto dump = Sim::makeProgramDump (0x2b, 0, slot, Sim::makeProgram (0, slot));
        bankFile.insert (bankFile.end(), dump.begin(), dump.end());
    }

    write ("SysexFileFuzz", "bank", bankFile);
    write ("SysexFileFuzz", "program", Sim::makeProgramDump (0x2b, 4, 5, Sim::makeProgram (4, 5)));
    write ("SysexFileFuzz", "edit-buffer", Sim::makeEditBufferDump (0x2a, Sim::makeProgram (1, 1)));
    // A stray 0x00 and an unfinished SysEx start before the dump, and a lone end byte and another
    // start after it.
    write ("SysexFileFuzz", "garbage-between",
           join ({ { 0x00, 0xf0, 0x12 }, Sim::makeProgramDump (0x2b, 1, 2, Sim::makeProgram (1, 2)), { 0xf7, 0xf0 } }));
}

//==============================================================================
// SettingsFilesFuzz: which files are there, then each one's recipe.
void settingsSeeds()
{
    // 27 bytes, a count written as four little-endian bytes in front of it below.
    const Bytes ports { 'P', 'r', 'o', 'p', 'h', 'e', 't', ' ', '1', '2', ' ', 'O', 'u', 't', 0x0f,
                        'N', 'O', 'N', 'E', 0x10, 'N', 'O', 'N', 'E', 0x11, '1', 0x12 };
    // A hundred bytes, zero except at the offsets set below.
    Bytes geometry (100);
    geometry[5] = 200;
    geometry[24] = 0x03;
    geometry[25] = 0xe8;

    const auto settings = [] (uint16_t length, std::initializer_list<uint8_t> pattern)
    {
        // An eight-byte header, the length as two little-endian bytes, two zeros, the pattern's
        // size, three zeros, then the pattern: settings (400, ...) with eight pattern bytes starts
        // 0x90, 0x01, 0, 0, 8, 0, 0, 0.
        Bytes b { (uint8_t) (length & 0xff), (uint8_t) (length >> 8), 0, 0, (uint8_t) pattern.size(), 0, 0, 0 };
        b.insert (b.end(), pattern);
        return b;
    };

    // The leading byte is a mask of the files present: 1 settings, 2 cache, 4, 8 and 32 ports and
    // geometry, 16 preset.
    write ("SettingsFilesFuzz", "settings-default", join ({ { 1 }, settings (400, { 255, 255, 255, 100, 0, 0, 3, 1 }) }));
    write ("SettingsFilesFuzz", "settings-long", join ({ { 1 | 64 }, settings (401, { 1, 2, 3 }) }));
    write ("SettingsFilesFuzz", "cache-whole", { 2 | 64, 6, 4, 0, 0, 0, 1, 2, 3, 4 });
    write ("SettingsFilesFuzz", "cache-bad-tail", { 2, 0x86, 2, 0, 0, 0, 9, 9 });
    // Each recipe is led by its length in four little-endian bytes: 27 for the ports, 100 for the
    // geometry.
    write ("SettingsFilesFuzz", "ports-and-geometry", join ({ { 4 | 8 | 32 }, { (uint8_t) ports.size(), 0, 0, 0 }, ports,
                                                              { 100, 0, 0, 0 }, geometry }));
    // The preset's recipe is a program chunk that the processor makes from a simulated program.
    write ("SettingsFilesFuzz", "preset", join ({ { 16 }, toBytes ([] {
                                                              juce::MemoryBlock b;
                                                              VarnixAudioProcessor::makeProgramStateChunk (
                                                                  juce::MemoryBlock (Sim::makeProgram (2, 2).data(), 1024), b);
                                                              return b; }()) }));
}

//==============================================================================
// LibraryFileFuzz: flags (bit 0: a second instance adds a program), eight
// operations (kind in the low three bits, a value above them), the file.
void librarySeeds()
{
    Bytes records;

    // Three programs of the simulator's bank 1, back to back, are the file's records.
    for (int n = 0; n < 3; ++n)
    {
        const auto program = Sim::makeProgram (1, n);
        records.insert (records.end(), program.begin(), program.end());
    }

    // The markers' bytes come from LibraryFile, so the seed file matches what it reads.
    const Bytes head (LibraryFile::head, LibraryFile::head + LibraryFile::markerSize);
    const Bytes tail (LibraryFile::tail, LibraryFile::tail + LibraryFile::markerSize);
    const auto file = join ({ head, records, tail });
    // op (6, 2) is 6 | (2 << 3) = 22; op (7, 0) is 7.
    const auto op = [] (int kind, int value) { return (uint8_t) (kind | (value << 3)); };
    const Bytes edits { op (0, 1), op (2, 1), op (3, 0), op (0, 2), op (4, 0), op (1, 0), op (6, 2), op (7, 0) };
    // Eight operations of kind 7 with value 0.
    const Bytes nothing (8, op (7, 0));

    write ("LibraryFileFuzz", "three-programs-edited", join ({ { 0 }, edits, file }));
    write ("LibraryFileFuzz", "three-programs-unchanged", join ({ { 0 }, nothing, file }));
    write ("LibraryFileFuzz", "two-instances", join ({ { 1 }, edits, file }));
    // Three operations and five bytes of 7, that is op (7, 0), fill the eight operation slots.
    write ("LibraryFileFuzz", "imported-into-itself", join ({ { 0 }, Bytes { op (5, 1), op (5, 0), op (1, 3) }, Bytes (5, 7), file }));
    // Cut at 1037 bytes, one more than the next seed, so the two differ by the last byte of that
    // span.
    write ("LibraryFileFuzz", "one-record-no-tail", join ({ { 0 }, edits, Bytes (file.begin(), file.begin() + 1037) }));
    write ("LibraryFileFuzz", "one-byte-short-of-a-record", join ({ { 1 }, edits, Bytes (file.begin(), file.begin() + 1036) }));
    // Thirteen 'x' bytes stand where the head marker was and five zeros where the tail marker was.
    write ("LibraryFileFuzz", "damaged-markers", join ({ { 0 }, edits, Bytes (13, 'x'), records, Bytes (5, 0) }));
    // Flags and operations with no file bytes after them.
    write ("LibraryFileFuzz", "empty", join ({ { 1 }, edits }));
}

//==============================================================================
void put (Bytes& b, float value)
{
    uint32_t bits;
    // Copies the float's bits and writes them little-endian: 1.0f, bits 0x3f800000, becomes 00 00
    // 80 3f, as anyFloat reads them back.
    std::memcpy (&bits, &value, 4);

    for (int i = 0; i < 4; ++i)
        b.push_back ((uint8_t) (bits >> (8 * i)));
}

void put (Bytes& b, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b.push_back ((uint8_t) (value >> (8 * i)));
}

void hostParameterSeeds()
{
    // HostParameterFuzz: thread, then steps of kind, host index (offset by 2), value.
    const float values[] = { 0.0f, 1.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), -0.5f, 2.0f, 1.0e-40f };
    // The harness reads a host index as -2 + u32 % 887, so writing host + 2 gets the same index
    // back: 0 is written as 2 and read as 0, 882 as 884 and read as 882.
    const uint32_t hosts[] = { 0, 20, 85, 618, 619, 622, 624 + 99, 625, 631, 880, 881, 882 };

    for (bool audioThread : { false, true })
    {
        // The first byte sets the thread through its low bit, as flag reads it.
        Bytes b { (uint8_t) audioThread };

        // Twelve indices times nine values give 108 steps of nine bytes each.
        for (auto host : hosts)
            for (auto value : values)
            {
                // Kind 0 is even with bit 1 clear, so each step sets a host value and never
                // changes program.
                b.push_back (0);
                put (b, host + 2);
                put (b, value);
            }

        write ("HostParameterFuzz", audioThread ? "audio-thread" : "message-thread", b);
    }
}
}

int main (int argc, char** argv)
{
    // Without a folder the tool prints its usage and exits with 2.
    if (argc < 2)
    {
        std::printf ("usage: fuzz_seeds <folder>\n");
        return 2;
    }

    // Keeps JUCE's GUI support up while the processors and files are built.
    juce::ScopedJuceInitialiser_GUI juce;
    // Sends settings to the temporary folder and MIDI to no device before any processor is made.
    FuzzEnvironment::setUp();
    // A relative argument is taken from the working directory.
    root = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // Each step writes only its own harness's folder.
    midiInputSeeds();
    hostStateSeeds();
    sysexFileSeeds();
    settingsSeeds();
    librarySeeds();
    hostParameterSeeds();
    return 0;
}
