// States a host may hand over that this plug-in never wrote, through the
// built bundle as a host loads it: the framework's own trailer at the
// state's end announcing any length, random bytes, wrappers in wrappers, and
// private data of any shape. None of them crashes the host, reads past the
// state, or changes the 99 programs, the sound being edited or the host
// program; every state the plug-in writes still comes back whole.
//
// Run under valgrind or in the AddressSanitizer tree too: an exact-size copy
// of each state is what the plug-in is handed, so a read past it is found.

#include "PresetBankWrapper.h"
#include "Vst3Host.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Vst3Host;

namespace
{
constexpr const char* trailerMagic = "JUCEPrivateData";
constexpr size_t trailerFraming = 8 + 8 + 15;   // zero bytes, length, magic

// `content` followed by the framework's trailer: eight zero bytes, the
// private data, the length it announces (little-endian) and the magic.
juce::MemoryBlock withTrailer (const juce::MemoryBlock& content, const juce::MemoryBlock& privateData, std::uint64_t announced)
{
    juce::MemoryOutputStream out;
    out.write (content.getData(), content.getSize());
    out.writeInt64 (0);
    out.write (privateData.getData(), privateData.getSize());
    out.writeInt64 ((juce::int64) announced);
    out.write (trailerMagic, std::strlen (trailerMagic));
    return out.getMemoryBlock();
}

juce::MemoryBlock randomBytes (size_t size, juce::int64 seed)
{
    juce::MemoryBlock bytes (size);
    juce::Random random (seed);

    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char) random.nextInt (256);

    return bytes;
}

juce::MemoryBlock prefixOf (const juce::MemoryBlock& block, size_t size)
{
    return juce::MemoryBlock (block.getData(), juce::jmin (size, block.getSize()));
}

// A value tree in the framework's stream form nested `depth` deep, with
// `properties` and `children` as the counts its outermost level announces.
juce::MemoryBlock nestedTree (int depth, int properties = 0, int children = 1)
{
    juce::MemoryOutputStream out;

    for (int level = 0; level < depth; ++level)
    {
        out.writeString ("JUCEPrivateData");
        out.writeCompressedInt (level == 0 ? properties : 0);
        out.writeCompressedInt (level == 0 ? children : 1);
    }

    return out.getMemoryBlock();
}

// What the plug-in holds as a host sees it: its whole bank chunk (the 99
// programs, the sound being edited, the host program) and its program names.
struct Held
{
    explicit Held (juce::AudioPluginInstance& plugin)
    {
        SessionBank session (plugin);

        if (session.isValid())
            chunk = juce::MemoryBlock (session.bytes(), HostStateChunks::bankChunkSize);

        for (int slot = 0; slot < 99; ++slot)
            names.add (plugin.getProgramName (slot));

        program = plugin.getCurrentProgram();
    }

    bool operator== (const Held& other) const { return chunk == other.chunk && names == other.names && program == other.program; }

    juce::MemoryBlock chunk;
    juce::StringArray names;
    int program = -1;
};
}

class HostileState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = bundle.createPrepared();
        ASSERT_NE (plugin, nullptr) << "cannot load " << P12_VST3_BUNDLE;
        settle (*plugin);
        plugin->setCurrentProgram (5);
        settle (*plugin);
    }

    // Hands `content` to the plug-in as its part of a session, as a host
    // restoring a session does.
    void restore (const juce::MemoryBlock& content)
    {
        SessionBank (*plugin).restoreWith (*plugin, content);
        settle (*plugin, 2);
    }

    // The plug-in's own chunk, its program names marked with `mark`, editing
    // host program 17.
    juce::MemoryBlock ownChunk (const juce::String& mark)
    {
        SessionBank session (*plugin);

        for (int slot = 0; slot < 99; ++slot)
        {
            const auto name = (mark + " " + juce::String (slot)).paddedRight (' ', ProgramLayout::nameLength);

            for (int i = 0; i < ProgramLayout::nameLength; ++i)
                session.byte (slot, ProgramLayout::nameOffset + i) = (juce::uint8) name[i];
        }

        for (int p = 0; p < 1024; ++p)
            session.soundBeingEdited (p) = session.byte (17, p);

        session.hostProgram() = 17;
        return juce::MemoryBlock (session.bytes(), HostStateChunks::bankChunkSize);
    }

    Vst3Bundle bundle { P12_VST3_BUNDLE };
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

// The framework strips its trailer before the plug-in sees the state. A
// trailer whose length does not fit within the state (the issue of a
// session file from anybody) is no trailer: the host does not crash, nothing
// is read outside the state, and content that is not the plug-in's changes
// nothing. The lengths include those that made the wrapper hand the plug-in
// 101,405 or 102,430 bytes of a 223-byte state, or one byte past its end.
TEST_F (HostileState, ATrailerAnnouncingAnyLengthNeverReadsOutsideTheStateAndForeignContentChangesNothing)
{
    const juce::MemoryBlock zeros (200, true);
    const auto own = ownChunk ("Kept");

    const struct { const char* name; juce::MemoryBlock content; } foreign[] {
        { "200 zero bytes", zeros },
        { "5,000 random bytes", randomBytes (5000, 39) },
        { "the plug-in's chunk cut to 1,000 bytes", prefixOf (own, 1000) },
        { "101,405 random bytes", randomBytes (HostStateChunks::bankSlotsEnd, 40) },
    };

    for (const auto& f : foreign)
    {
        const std::uint64_t size = f.content.getSize();
        const std::uint64_t lengths[] {
            0, 1, size, size + 1, size + 8, size + trailerFraming, 1000, 0x7fffffffu, 0x80000000u, 0xffffffffu,
            0x100000000u, 0x100000000u + size - HostStateChunks::bankSlotsEnd, 0x100000000u + size - HostStateChunks::bankChunkSize,
            0x8000000000000000u, 0xffffffffffffffffu, 0xffffffffffffffffu - size,
        };

        for (const auto length : lengths)
        {
            SCOPED_TRACE (juce::String (f.name) + ", trailer announcing " + juce::String ((juce::int64) length));
            const Held before (*plugin);
            ASSERT_EQ (before.chunk.getSize(), HostStateChunks::bankChunkSize);

            restore (withTrailer (f.content, {}, length));

            const Held after (*plugin);
            ASSERT_TRUE (after == before) << "the state changed the plug-in";
        }
    }
}

// The plug-in's own chunk with a trailer that does not fit is read whole (the
// trailer is no trailer, and what follows the chunk is not read); one that
// fits is stripped as the framework writes it. A chunk left too short by a
// fitting length changes nothing.
TEST_F (HostileState, TheOwnChunkWithAnyTrailerIsReadWithinTheState)
{
    const std::uint64_t size = HostStateChunks::bankChunkSize;
    const struct { const char* name; std::uint64_t length; bool restores; } cases[] {
        { "a length of 0", 0, true },
        { "a length of 1 (the host program byte cut off)", 1, true },
        { "a length leaving the 99 programs alone", size - HostStateChunks::bankSlotsEnd, true },
        { "a length leaving a byte too few", size - HostStateChunks::bankSlotsEnd + 1, false },
        { "the chunk's own length", size, false },
        { "a byte more than the chunk", size + 1, true },
        { "the whole state's length", size + trailerFraming, true },
        { "a length making the wrapper hand 101,405 bytes", 0x100000000u + size - HostStateChunks::bankSlotsEnd, true },
        { "2^32", 0x100000000u, true },
        { "2^64 - 1", 0xffffffffffffffffu, true },
    };

    int row = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto mark = "Row " + juce::String (++row);
        const Held before (*plugin);

        restore (withTrailer (ownChunk (mark), {}, c.length));

        if (c.restores)
        {
            // The host reads the new names once it hears they changed.
            const auto restored = [&] {
                for (int slot = 0; slot < 99; ++slot)
                    if (plugin->getProgramName (slot).trimEnd() != mark + " " + juce::String (slot))
                        return false;

                return true;
            };

            ASSERT_TRUE (settleUntil (*plugin, restored)) << plugin->getProgramName (0);
        }
        else
        {
            ASSERT_TRUE (Held (*plugin) == before) << "the state changed the plug-in";
        }
    }
}

// Content that is not a bank chunk of this plug-in changes nothing, whatever
// its size: random bytes as long as the programs or longer, a preset-bank
// wrapper around random bytes, a wrapper nested in a wrapper (which read 131
// bytes off gave binary names), a program chunk, and the plug-in's header
// alone followed by too little.
TEST_F (HostileState, ContentThatIsNoBankChunkOfThisPlugInChangesNothing)
{
    const auto own = ownChunk ("Nested");
    juce::MemoryBlock programChunk;
    programChunk.append ("Vurazer12VarnixSettingsVersion100", 33);
    programChunk.append (prefixOf (own, 1024).getData(), 1024);

    const struct { const char* name; juce::MemoryBlock content; } cases[] {
        { "101,405 random bytes", randomBytes (HostStateChunks::bankSlotsEnd, 1) },
        { "102,430 random bytes", randomBytes (HostStateChunks::bankChunkSize, 2) },
        { "300,000 random bytes", randomBytes (300000, 3) },
        { "random bytes in the preset-bank wrapper", PresetBankWrapper::wrap (randomBytes (HostStateChunks::bankChunkSize, 4)) },
        { "a wrapper nested in a wrapper", PresetBankWrapper::wrap (PresetBankWrapper::wrap (own)) },
        { "a wrapper nested in a wrapper, with the trailer", withTrailer (PresetBankWrapper::wrap (PresetBankWrapper::wrap (own)), {}, 0) },
        { "a program chunk", programChunk },
        { "the bank header and 1,000 bytes", prefixOf (own, 1029) },
        { "the bank header over random bytes", [&] {
              auto bytes = randomBytes (HostStateChunks::bankChunkSize, 5);
              bytes.copyFrom ("Vurazer12VarnixBankVersion100", 0, 29);
              return prefixOf (bytes, 100000);
          }() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const Held before (*plugin);
        restore (c.content);
        ASSERT_TRUE (Held (*plugin) == before) << "the state changed the plug-in";
    }
}

// The framework's private data (its bypass flag) is read only in the form it
// writes: data of any other shape (nested thousands deep, announcing
// billions of properties or children, random) crashes nothing and leaves the
// bypass flag and the plug-in as they were, while the plug-in's own part
// before it still loads.
TEST_F (HostileState, PrivateDataOfAnyShapeCrashesNothing)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    const struct { const char* name; juce::MemoryBlock privateData; } cases[] {
        { "nested 200,000 deep", nestedTree (200000) },
        { "two billion properties", nestedTree (1, 0x7fffffff, 0) },
        { "two billion children", nestedTree (2, 0, 0x7fffffff) },
        { "random bytes", randomBytes (4096, 6) },
        { "a bypass property of another type", [] {
              juce::ValueTree tree ("JUCEPrivateData");
              tree.setProperty ("Bypass", juce::MemoryBlock (100000, true), nullptr);
              juce::MemoryOutputStream out;
              tree.writeToStream (out);
              return out.getMemoryBlock();
          }() },
    };

    int row = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto mark = "Shape " + juce::String (++row);
        restore (withTrailer (ownChunk (mark), c.privateData, c.privateData.getSize()));

        ASSERT_TRUE (settleUntil (*plugin, [&] { return plugin->getProgramName (3).trimEnd() == mark + " 3"; }));
        EXPECT_EQ (bypass->getValue(), 0.0f);
    }
}

// Every state the plug-in saves comes back: a session with the host's
// bypass on (the framework's private data, read back), one saved right after
// loading, one with program names holding any byte (a program a SysEx file
// brought), and the older shapes: the 99 programs alone and the preset-bank
// wrapper.
TEST_F (HostileState, EveryStateThePlugInSavesStillLoads)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);
    plugin->setCurrentProgram (23);
    settle (*plugin);

    juce::MemoryBlock session;
    plugin->getStateInformation (session);
    const Held saved (*plugin);

    {
        auto restored = bundle.createPrepared();
        ASSERT_NE (restored, nullptr);
        restored->setStateInformation (session.getData(), (int) session.getSize());
        EXPECT_TRUE (settleUntil (*restored, [&] { return restored->getBypassParameter()->getValue() == 1.0f; }));
        EXPECT_TRUE (settleUntil (*restored, [&] { return Held (*restored) == saved; }));
        EXPECT_EQ (restored->getCurrentProgram(), 23);
    }

    // A program whose name holds control and high bytes, as a dump can bring.
    SessionBank binaryNames (*plugin);
    const juce::uint8 odd[] { 0x00, 0x01, 0x1f, 0x7f, 0x80, 0xff };

    for (size_t i = 0; i < std::size (odd); ++i)
        binaryNames.byte (40, ProgramLayout::nameOffset + (int) i) = odd[i];

    const juce::MemoryBlock binaryChunk (binaryNames.bytes(), HostStateChunks::bankChunkSize);

    const struct { const char* name; juce::MemoryBlock content; int programs; } shapes[] {
        { "as saved, names of any byte", binaryChunk, 99 },
        { "the 99 programs alone", prefixOf (binaryChunk, HostStateChunks::bankSlotsEnd), 99 },
        { "in the preset-bank wrapper", PresetBankWrapper::wrap (binaryChunk), 99 },
        { "with the framework's trailer", withTrailer (binaryChunk, {}, 0), 99 },
    };

    for (const auto& s : shapes)
    {
        SCOPED_TRACE (s.name);
        auto restored = bundle.createPrepared();
        ASSERT_NE (restored, nullptr);
        settle (*restored);
        SessionBank (*restored).restoreWith (*restored, s.content);
        settle (*restored);

        SessionBank after (*restored);
        ASSERT_TRUE (after.isValid());

        for (int slot = 0; slot < s.programs; ++slot)
            for (int p = 0; p < 1024; ++p)
                if (slot != restored->getCurrentProgram())
                    ASSERT_EQ (after.byte (slot, p), binaryNames.byte (slot, p)) << "slot " << slot << ", byte " << p;
    }
}
