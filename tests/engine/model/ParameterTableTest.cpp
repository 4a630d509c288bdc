/*
 * Tests for ParameterTable, the table describing each parameter index. Indexes 0..511 are layer
 * A's program bytes, 512..1023 repeat them for layer B, and 1024..1029 are six extras. The tests
 * compare sample rows column by column (name, range, display kind, group, host index, NRPN) and
 * check that layer B mirrors layer A. They also prove that the host map and the NRPN map invert
 * their forward lookups, that bytes with a negative minimum read as signed, and that lookups out
 * of range give none. The last test runs only when a factory SysEx file is present: it checks its
 * programs against the table and prints the bytes outside their ranges.
 */
#include "FactoryFile.h"
#include "ParDes.h"
#include "ParameterTable.h"
#include "ProgramData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

namespace
{
// Shortcut to the single shared table used by every test here.
const ParameterTable& table() { return ParameterTable::get(); }

// Expected columns for one parameter. Host 2000 and NRPN -1 are what the table reports for a byte
// outside the host map or the NRPN map.
struct Row
{
    int index;
    const char* name;
    int minimum, maximum, kind, group, host, nrpn;
};

// Representative layer-A bytes of every family; the layer-B twin of each is
// checked from the same row.
const Row layerARows[] = {
    { 0,   "Pitch 1",          0, 120, 13, 1,  0,    0 },
    { 3,   "Pitch 4",          0, 120, 13, 1,  3,    54 },
    { 5,   "Fine 2",           0, 100, 22, 1,  5,    19 },
    { 10,  "Level 3",          0, 127, 0,  1,  10,   38 },
    { 15,  "Shape 4",          0, 19,  14, 1,  15,   57 },
    { 16,  "Wave L 1",         0, 11,  15, 1,  16,   5 },
    { 20,  "",                 0, 11,  0,  0,  2000, -1 },
    { 23,  "",                 0, 11,  0,  0,  2000, -1 },
    { 24,  "Wave R 1",         0, 11,  15, 1,  20,   6 },
    { 25,  "Wave R 2",         0, 11,  15, 1,  21,   24 },
    { 27,  "Wave R 4",         0, 11,  15, 1,  23,   60 },
    { 28,  "Shape Mod 1",      0, 127, 23, 1,  24,   4 },
    { 35,  "FM 4",             0, 255, 0,  1,  31,   61 },
    { 36,  "AM 1",             0, 255, 0,  1,  32,   8 },
    { 40,  "Osc 1 Sub",        0, 127, 0,  1,  36,   72 },
    { 42,  "",                 0, 0,   0,  0,  2000, -1 },
    { 44,  "Slop 1",           0, 127, 0,  1,  37,   9 },
    { 51,  "Glide 4",          0, 127, 0,  1,  44,   64 },
    { 53,  "Sync 2",           0, 1,   12, 1,  46,   29 },
    { 59,  "Key On/Off 4",     0, 1,   12, 1,  52,   66 },
    { 60,  "Note Reset 1",     0, 1,   12, 1,  53,   13 },
    { 64,  "",                 0, 0,   0,  0,  2000, 77 },
    { 71,  "",                 0, 0,   0,  0,  2000, -1 },
    { 72,  "Glide Mode",       0, 3,   9,  1,  57,   73 },
    { 73,  "Glide On/Off",     0, 1,   12, 1,  58,   74 },
    { 74,  "P. B. Range Up",   0, 12,  16, 1,  59,   75 },
    { 75,  "P. B. Range Dn",   0, 24,  16, 1,  60,   76 },
    { 76,  "Air",              0, 127, 0,  2,  61,   80 },
    { 80,  "Drive",            0, 127, 0,  2,  65,   84 },
    { 85,  "LPF Freq",         0, 164, 0,  3,  66,   90 },
    { 86,  "LPF LFP Reson",    0, 127, 0,  3,  67,   91 },
    { 88,  "LPF 4 Pole",       0, 1,   12, 3,  69,   93 },
    { 89,  "HPF freq",         0, 127, 0,  4,  70,   94 },
    { 91,  "HPF Key Amt",      0, 127, 0,  4,  72,   96 },
    { 92,  "Pan Spread",       0, 127, 0,  5,  73,   100 },
    { 93,  "Voice Volume",     0, 127, 0,  5,  74,   99 },
    { 94,  "FeedBk Amount",    0, 254, 21, 6,  75,   97 },
    { 95,  "FeedBk Tune",      0, 48,  0,  6,  76,   98 },
    { 96,  "Dly 1 Time",       0, 255, 0,  7,  77,   187 },
    { 99,  "Dly 4 Time",       0, 255, 0,  7,  80,   211 },
    { 101, "Dly 2 Tm Sync",    0, 11,  8,  7,  82,   196 },
    { 106, "Dly 3 Amt",        0, 127, 0,  7,  87,   206 },
    { 108, "Dly 1 Feedbk",     0, 127, 0,  7,  89,   191 },
    { 115, "Dly 4 Sync",       0, 1,   12, 7,  96,   213 },
    { 116, "Dly 1 LP Freq",    0, 127, 0,  7,  97,   192 },
    { 123, "Dly 4 HP Freq",    0, 127, 0,  7,  104,  217 },
    { 124, "Dly 1 Filter",     0, 1,   24, 7,  105,  194 },
    { 128, "LFO 1 Freq",       0, 255, 0,  8,  109,  147 },
    { 135, "LFO 4 Freq Sync",  0, 15,  10, 8,  116,  178 },
    { 137, "LFO 2 Shape",      0, 7,   11, 8,  118,  160 },
    { 142, "LFO 3 Amount",     0, 127, 0,  8,  123,  171 },
    { 144, "LFO 1 Dest",       0, 104, 7,  8,  125,  155 },
    { 151, "LFO 4 Sync",       0, 1,   12, 8,  132,  179 },
    { 152, "LFO 1 Note Rst",   0, 1,   12, 8,  133,  154 },
    { 157, "LFO 2 Slew",       0, 127, 0,  8,  138,  162 },
    { 163, "LFO 4 Phase",      0, 127, 0,  8,  144,  183 },
    { 164, "Dly Pan 1",        0, 127, 0,  7,  145,  429 },
    { 167, "Dly Pan 4",        0, 127, 0,  7,  148,  432 },
    { 168, "LPF Env Amt 1",    0, 254, 21, 3,  149,  114 },
    { 169, "VCA Env Amt 2",    0, 127, 0,  5,  150,  103 },
    { 170, "ENV3 Env Amt 3",   0, 254, 21, 9,  151,  125 },
    { 171, "ENV4 Env Amt 4",   0, 254, 21, 10, 152,  136 },
    { 173, "VCA Vel Amt 2",    0, 127, 0,  5,  154,  104 },
    { 176, "LPF Delay",        0, 127, 0,  3,  157,  116 },
    { 181, "VCA Attack",       0, 127, 0,  5,  162,  106 },
    { 186, "ENV3 Decay",       0, 127, 0,  9,  167,  129 },
    { 191, "ENV4 Sustain",     0, 127, 0,  10, 172,  141 },
    { 192, "LPF Release",      0, 127, 0,  3,  173,  120 },
    { 196, "ENV3 Destination", 0, 104, 7,  9,  177,  133 },
    { 197, "ENV4 Destination", 0, 104, 7,  10, 178,  144 },
    { 198, "LPF Repeat",       0, 1,   12, 3,  179,  121 },
    { 199, "VCA Repeat",       0, 1,   12, 5,  180,  110 },
    { 201, "ENV4 Repeat",      0, 1,   12, 10, 182,  143 },
    { 202, "rfu",              0, 0,   0,  0,  2000, -1 },
    { 205, "rfu",              0, 0,   0,  0,  2000, -1 },
    { 206, "Mod 1 Src",        0, 27,  17, 11, 183,  219 },
    { 221, "Mod 16 Src",       0, 27,  17, 11, 198,  279 },
    { 222, "Mod 1 Amt",        0, 254, 21, 11, 199,  220 },
    { 237, "Mod 16 Amt",       0, 254, 21, 11, 214,  280 },
    { 238, "Mod 1 Dest",       0, 104, 7,  11, 215,  221 },
    { 253, "Mod 16 Dest",      0, 104, 7,  11, 230,  281 },
    { 254, "Distor Amt",       0, 127, 0,  12, 231,  101 },
    { 255, "",                 0, 0,   0,  0,  2000, -1 },
    { 256, "BPM",              30, 250, 6, 14, 232,  296 },
    { 257, "Unison ON",        0, 1,   12, 13, 233,  283 },
    { 258, "Unis Detune",      0, 127, 0,  13, 234,  284 },
    { 259, "Unis Mode",        0, 1,   20, 13, 235,  285 },
    { 260, "Unis Key Ass.",    0, 5,   18, 13, 236,  286 },
    { 280, "",                 0, 0,   0,  0,  2000, -1 },
    { 294, "Arp Mode",         0, 4,   2,  14, 237,  290 },
    { 295, "Arp Range",        0, 2,   3,  14, 238,  291 },
    { 296, "Arp On/Off",       0, 1,   12, 14, 239,  289 },
    { 297, "Arp Auto Latch",   0, 1,   12, 14, 240,  294 },
    { 298, "Arp Clock Devide", 0, 10,  5,  14, 241,  292 },
    { 299, "Arp Repeats",      0, 3,   4,  14, 242,  293 },
    { 300, "Arp Lock Notes",   0, 1,   12, 14, 243,  295 },
    { 301, "Lock Note Count",  0, 0,   0,  0,  2000, -1 },
    { 303, "",                 0, 0,   0,  0,  2000, -1 },
    { 306, "ArpNote 1",        -1, 127, 0, 0,  244,  -1 },
    { 337, "ArpNote 32",       -1, 127, 0, 0,  275,  -1 },
    { 338, "ArpVel 1",         0, 127, 0,  0,  276,  -1 },
    { 369, "ArpVel 32",        0, 127, 0,  0,  307,  -1 },
    { 370, "",                 32, 120, 0, 0,  2000, -1 },
    { 402, "",                 32, 120, 0, 0,  2000, -1 },
    { 421, "",                 32, 120, 0, 0,  2000, -1 },
    { 422, "",                 32, 120, 0, 0,  2000, 511 },
    { 423, "",                 32, 120, 0, 0,  2000, 511 },
    { 424, "Split Point",      0, 120, 18, 15, 308,  287 },
    { 425, "A B Mode",         0, 2,   1,  15, 309,  288 },
    { 426, "",                 0, 25,  0,  0,  2000, -1 },
    { 427, "",                 0, 0,   0,  0,  2000, -1 },
    { 511, "",                 0, 0,   0,  0,  2000, -1 },
};

// The host index and NRPN come as separate arguments because layer B shifts them, while name,
// range, kind and group repeat unchanged. SCOPED_TRACE tags each failure with the index.
void expectRow (int index, const Row& row, int host, int nrpn)
{
    SCOPED_TRACE ("ParameterIndex " + juce::String (index));
    EXPECT_EQ (table().getName (index), juce::String (row.name));
    EXPECT_EQ (table().getMinimum (index), row.minimum);
    EXPECT_EQ (table().getMaximum (index), row.maximum);
    EXPECT_EQ (table().getDisplayKind (index), row.kind);
    EXPECT_EQ (table().getGroup (index), row.group);
    EXPECT_EQ (table().getHostIndex (index), host);
    EXPECT_EQ (table().getNrpn (index), nrpn);
}
}

// Each layer A row is checked, then its twin at index + 512.
TEST (ParameterTable, RepresentativeRowsOfBothLayers)
{
    for (const auto& row : layerARows)
    {
        expectRow (row.index, row, row.host, row.nrpn);

        // Layer B's host indexes follow layer A's 310 (0..309), so host h becomes h + 310. Split
        // point (308) and A B mode (309) have no layer B twin, so they and the rows already at
        // 2000 stay at 2000. Worked example: byte 3 with host 3 and NRPN 54 becomes byte 515 with
        // host 313 and NRPN 566.
        const int hostB = row.host < 308 ? row.host + 310 : 2000;
        const int nrpnB = row.nrpn < 0 ? -1 : row.nrpn + 512;
        expectRow (row.index + 512, row, hostB, nrpnB);
    }
}

// The extras take hosts 618..623 after both layers' 618 host indexes and have no NRPN. The reverse
// host lookup must also find them.
TEST (ParameterTable, ExtrasAfterTheProgramBytes)
{
    const Row extras[] = {
        { 1024, "Program No.",  0, 791, 0, 20, 618, -1 },
        { 1025, "Slider 1",     0, 127, 0, 0,  619, -1 },
        { 1026, "Slider 2",     0, 127, 0, 0,  620, -1 },
        { 1027, "Slider Press", 0, 127, 0, 0,  621, -1 },
        { 1028, "SlidLatch 1",  0, 1,   0, 0,  622, -1 },
        { 1029, "SlidLatch 2",  0, 1,   0, 0,  623, -1 },
    };

    for (const auto& row : extras)
    {
        expectRow (row.index, row, row.host, row.nrpn);
        EXPECT_EQ (table().getParameterForHostIndex (row.host), row.index);
    }
}

// Every column but host and NRPN must match exactly between index i and i + 512, for all 512
// bytes.
TEST (ParameterTable, LayerBRepeatsLayerA)
{
    for (int i = 0; i < 512; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (table().getName (i + 512), table().getName (i));
        EXPECT_EQ (table().getMinimum (i + 512), table().getMinimum (i));
        EXPECT_EQ (table().getMaximum (i + 512), table().getMaximum (i));
        EXPECT_EQ (table().getDisplayKind (i + 512), table().getDisplayKind (i));
        EXPECT_EQ (table().getGroup (i + 512), table().getGroup (i));
    }
}

TEST (ParameterTable, NameListHoldsLayerAAndTheExtras)
{
    EXPECT_EQ (ParameterTable::numNames, 518);

    // Every named host parameter of layer A is a distinct name; the extras
    // follow them.
    juce::StringArray hostNames;
    // Hosts 0..309 are layer A's. After duplicates are removed all 310 names must remain, and none
    // may be empty.
    for (int h = 0; h < 310; ++h)
        hostNames.add (table().getName (table().getParameterForHostIndex (h)));
    hostNames.removeDuplicates (false);
    EXPECT_EQ (hostNames.size(), 310);
    EXPECT_FALSE (hostNames.contains (""));
}

// Hosts skip bytes without a host index. Bytes 20..23 have none, so host 20 is byte 24. Layer B
// hosts map like A's shifted by 310 and 512, so 330 gives 536. Anything below 0 or past 623 gives
// -1.
TEST (ParameterTable, HostMapEdges)
{
    struct HostCase { int host; int parameter; };
    const HostCase cases[] = {
        { 0, 0 }, { 20, 24 }, { 23, 27 }, { 24, 28 }, { 308, 424 }, { 309, 425 },
        { 310, 512 }, { 330, 536 }, { 333, 539 }, { 322, 524 }, { 617, 881 },
        { 618, 1024 }, { 623, 1029 },
        // Outside the map: no parameter rather than byte 0.
        { 624, -1 }, { 700, -1 }, { 881, -1 }, { -1, -1 }, { 100000, -1 }
    };

    for (const auto& c : cases)
        EXPECT_EQ (table().getParameterForHostIndex (c.host), c.parameter) << "host " << c.host;

    // Layer B names carry no prefix; a caller wanting "B" adds it itself.
    EXPECT_EQ ("B " + table().getName (table().getParameterForHostIndex (310)), "B Pitch 1");
    EXPECT_EQ (table().getName (881), "ArpVel 32");
}

// Byte 936 (split point) and 937 (A B mode) have no layer B host index, and neither do 532..535,
// 938, 813, 714 and 1023.
TEST (ParameterTable, HostIndexesOfLayerB)
{
    struct IndexCase { int parameter; int host; };
    const IndexCase cases[] = {
        { 936, 2000 }, { 937, 2000 },                                       // split point and A/B mode: whole program
        { 532, 2000 }, { 533, 2000 }, { 534, 2000 }, { 535, 2000 },         // the undescribed bytes 20..23
        { 536, 330 }, { 537, 331 }, { 538, 332 }, { 539, 333 },             // Wave R 1..4
        { 524, 322 }, { 938, 2000 }, { 813, 2000 }, { 714, 2000 }, { 1023, 2000 }
    };

    for (const auto& c : cases)
        EXPECT_EQ (table().getHostIndex (c.parameter), c.host) << "parameter " << c.parameter;
}

// Exactly 624 parameters have a host index, all in 0..623. Going from parameter to host and back,
// and from host to parameter and back, each returns its start.
TEST (ParameterTable, HostMapAndHostIndexAreInverse)
{
    int hostParameters = 0;
    for (int p = 0; p < ParameterTable::numParameterIndexes; ++p)
    {
        const int host = table().getHostIndex (p);
        if (host == ParameterTable::noHostIndex)
            continue;

        ++hostParameters;
        ASSERT_GE (host, 0);
        ASSERT_LT (host, 624);
        EXPECT_EQ (table().getParameterForHostIndex (host), p);
    }
    EXPECT_EQ (hostParameters, 624);

    for (int h = 0; h < 624; ++h)
        EXPECT_EQ (table().getHostIndex (table().getParameterForHostIndex (h)), h) << "host " << h;
}

// 287 gives the split point 424, and 799 = 287 + 512 gives 936, which has an NRPN though no host
// index. NRPN 511 is shared by bytes 422 and 423, and looking it up gives 423. Unused numbers such
// as 14 give -1.
TEST (ParameterTable, NrpnEdges)
{
    struct ReverseCase { int nrpn; int parameter; };
    const ReverseCase reverse[] = {
        { 287, 424 }, { 799, 936 }, { 14, -1 }, { 526, -1 }, { 1023, 935 }, { 511, 423 },
        { 77, 64 }, { 589, 576 }, { 6, 24 }, { 24, 25 }, { 518, 536 }, { 0, 0 },
        { 1024, -1 }, { 2000, -1 }, { -1, -1 }
    };
    for (const auto& c : reverse)
        EXPECT_EQ (table().getParameterForNrpn (c.nrpn), c.parameter) << "NRPN " << c.nrpn;

    struct ForwardCase { int parameter; int nrpn; };
    const ForwardCase forward[] = {
        { 64, 77 }, { 576, 589 }, { 422, 511 }, { 423, 511 }, { 934, 1023 }, { 935, 1023 },
        { 20, -1 }, { 532, -1 }, { 24, 6 }, { 536, 518 }, { 1024, -1 }, { 1029, -1 }, { -5, -1 }
    };
    for (const auto& c : forward)
        EXPECT_EQ (table().getNrpn (c.parameter), c.nrpn) << "parameter " << c.parameter;

    // The arpeggiator notes 306..337 have host indexes but no NRPN, in both layers.
    for (int p = 306; p <= 337; ++p)
    {
        EXPECT_EQ (table().getNrpn (p), -1) << p;
        EXPECT_EQ (table().getNrpn (p + 512), -1) << p + 512;   // 818..849
    }
}

TEST (ParameterTable, NrpnRoundTrip)
{
    int withNrpn = 0;
    for (int p = 0; p < 1024; ++p)
    {
        const int nrpn = table().getNrpn (p);
        if (nrpn == ParameterTable::noNrpn)
            continue;

        ++withNrpn;
        ASSERT_GE (nrpn, 0);
        ASSERT_LT (nrpn, 1024);
        // The shared NRPN of 422 and 934 resolves to the next byte, so only those two are excused
        // from the reverse check.
        if (p != 422 && p != 934)   // they share their NRPN with the next byte
            EXPECT_EQ (table().getParameterForNrpn (nrpn), p) << "parameter " << p;
    }
    // Every host parameter of the program bytes but the arpeggiator notes and
    // velocities, plus byte 64 and bytes 422/423, in both layers.
    EXPECT_EQ (withNrpn, 2 * (310 - 64 + 3));

    // Going the other way, every NRPN that names a parameter must be that parameter's NRPN.
    for (int n = 0; n < 1024; ++n)
    {
        const int p = table().getParameterForNrpn (n);
        if (p != ParameterTable::noParameter)
            EXPECT_EQ (table().getNrpn (p), n) << "NRPN " << n;
    }
}

// Indexes outside 0..1029 give empty or zero columns and the "none" host and NRPN constants.
TEST (ParameterTable, LookupsOutsideTheColumnsGiveNone)
{
    for (int index : { -1, -1000, 1030, 5000 })
    {
        EXPECT_TRUE (table().getName (index).isEmpty());
        EXPECT_EQ (table().getMinimum (index), 0);
        EXPECT_EQ (table().getMaximum (index), 0);
        EXPECT_EQ (table().getDisplayKind (index), 0);
        EXPECT_EQ (table().getGroup (index), 0);
        EXPECT_EQ (table().getHostIndex (index), ParameterTable::noHostIndex);
        EXPECT_EQ (table().getNrpn (index), ParameterTable::noNrpn);
    }
}

// When a parameter's minimum is negative, a stored 255 reads as -1, and an already negative -1
// stays -1. Otherwise the value passes through, so 338 keeps 255 and 1024 keeps 791, which exceeds
// a byte.
TEST (ParameterTable, StoredBytesOfNegativeMinimumsAreSigned)
{
    struct Case { int parameter; int stored; int value; };
    const Case cases[] = {
        { 306, 255, -1 }, { 337, 255, -1 }, { 818, 255, -1 }, { 306, 60, 60 }, { 306, 127, 127 },
        { 306, -1, -1 }, { 338, 255, 255 }, { 94, 254, 254 }, { 1024, 791, 791 }, { 0, 200, 200 }
    };
    for (const auto& c : cases)
        EXPECT_EQ (table().storedToValue (c.parameter, c.stored), c.value) << c.parameter << " " << c.stored;
}

// The table is a single instance, so get() returns the same address each time.
TEST (ParameterTable, SharedByEveryCaller)
{
    EXPECT_EQ (&ParameterTable::get(), &ParameterTable::get());
}

//==============================================================================
// The maker's factory programs against the table: every host parameter of a
// named program has a text, and bytes outside the table's ranges are listed.
TEST (ParameterTable, FactoryProgramsAgainstTheTable)
{
    // Builds without the factory file skip this test rather than fail it.
    if (! FactoryFile::available())
        GTEST_SKIP() << "no factory SysEx file in this build";

    const auto dumps = FactoryFile::readProgramDumps();
    // 396 dumps is four banks of 99 programs.
    ASSERT_EQ (dumps.size(), 396u);

    std::map<int, int> outOfRange;   // ParameterIndex -> number of programs
    std::map<int, std::map<int, int>> outOfRangeValues;
    int namedPrograms = 0;

    for (const auto& dump : dumps)
    {
        juce::MemoryBlock program;
        // Unpacks each dump's packed payload into the 1024-byte program, one byte per index.
        unpackMsbData (dump.packed.getData(), dump.packed.getSize(), program);
        ASSERT_EQ (program.getSize(), 1024u);
        const auto* bytes = static_cast<const juce::uint8*> (program.getData());

        for (int p = 0; p < 1024; ++p)
        {
            // Reading through storedToValue keeps the -1 "no note" bytes from counting as out of
            // range.
            const int value = table().storedToValue (p, bytes[p]);
            if (value < table().getMinimum (p) || value > table().getMaximum (p))
            {
                ++outOfRange[p];
                ++outOfRangeValues[p][value];
            }
        }

        // A program counts as named when any of its name bytes 402..417 is neither a space nor
        // zero. Only named programs get their texts checked.
        const bool hasName = std::any_of (bytes + 402, bytes + 418, [] (juce::uint8 c) { return c != ' ' && c != 0; });
        if (! hasName)
            continue;

        ++namedPrograms;
        // Hosts 0..617 cover the program bytes of both layers. The extras 618..623 are not part of
        // a dump.
        for (int h = 0; h < 618; ++h)
        {
            const int p = table().getParameterForHostIndex (h);
            EXPECT_TRUE (ParDes::parameterValueText (p, bytes[p]).isNotEmpty())
                << "bank " << dump.bank << " program " << dump.program << " byte " << p << " value " << (int) bytes[p];
        }
    }

    EXPECT_GT (namedPrograms, 0);

    // Runs of neighbouring bytes with the same findings are printed as one line.
    std::cout << "Factory bytes outside the table's range (bytes, range: programs [value x programs ...]):\n";
    // Bytes are grouped into runs. A run grows while the next byte number is consecutive and has
    // the same program count, the same value counts and the same table range.
    for (auto it = outOfRange.begin(); it != outOfRange.end();)
    {
        const int first = it->first;
        int last = first;
        auto next = std::next (it);
        while (next != outOfRange.end() && next->first == last + 1 && next->second == it->second
               && outOfRangeValues[next->first] == outOfRangeValues[first]
               && table().getMinimum (next->first) == table().getMinimum (first)
               && table().getMaximum (next->first) == table().getMaximum (first))
        {
            last = next->first;
            ++next;
        }

        std::cout << "  " << first;
        if (last != first)
            std::cout << ".." << last;
        std::cout << " \"" << table().getName (first) << "\" " << table().getMinimum (first) << ".."
                  << table().getMaximum (first) << ": " << it->second << " [";
        for (const auto& [value, n] : outOfRangeValues[first])
            std::cout << " " << value << "x" << n;
        std::cout << " ]\n";
        // Jumps past the whole run just printed, so each byte is printed only once.
        it = next;
    }
}
