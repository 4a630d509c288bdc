/*
 * Builds once, and then only reads, the descriptor table for every ParameterIndex: name, range,
 * display kind, group, host index and NRPN number. LayerABuilder describes each byte of layer A.
 * The constructor copies those descriptors to layer B at i + layerSize and appends six extras that
 * are not program bytes. It then numbers host parameters in index order, gives layer B twins of
 * the first numLayerBHostParameters hosts, fills the forward and reverse NRPN maps, and moves the
 * finished Columns into place. Every getter checks its index and returns a neutral default when it
 * is out of range.
 */
#include "ParameterTable.h"

#include <array>

// Parallel arrays. names holds layer A's bytes and then the extras. hostMap is indexed by host
// index and nrpnReverse by NRPN number. All the other columns, nrpn included, are indexed by
// ParameterIndex.
struct ParameterTable::Columns
{
    std::array<juce::String, numNames> names;   // layer A's bytes, then 1024..1029
    // int16 is wide enough for every range set here, from -1 up to 791.
    std::array<juce::int16, numParameterIndexes> minimum {}, maximum {}, kind {}, group {};
    std::array<int, numParameterIndexes> hostIndex {};
    std::array<int, numMappedHostParameters> hostMap {};
    std::array<juce::int16, numNrpnNumbers> nrpn {}, nrpnReverse {};
};

namespace
{
namespace Kind = DisplayKind;
namespace Group = ParameterGroup;

// One byte of layer A as the table describes it; layer B repeats it.
struct LayerAEntry
{
    juce::String name;
    int minimum = 0, maximum = 0, kind = Kind::plainNumber, group = Group::none;
    bool isHost = false;
    int nrpn = ParameterTable::noNrpn;
};

// build() first resets every byte to unnamed with range 0..0, then each section overwrites its own
// slots. A later write replaces an earlier one, so the direct nrpn assignments must come after the
// unnamed() calls that cover the same bytes.
class LayerABuilder
{
public:
    std::array<LayerAEntry, ParameterTable::layerSize> entries;

    // A named host parameter.
    void single (int index, const juce::String& name, int minimum, int maximum, int kind, int group, int nrpn)
    {
        entries[(size_t) index] = { name, minimum, maximum, kind, group, true, nrpn };
    }

    // A run of named host parameters; '#' in the pattern becomes 1, 2, 3 ...,
    // and the NRPN numbers count up by nrpnStep (none when firstNrpn is -1).
    void run (int first, int count, const char* pattern, int minimum, int maximum, int kind, int group,
              int firstNrpn, int nrpnStep)
    {
        for (int n = 0; n < count; ++n)
        {
            // Each '#' becomes the one-based position in the run, e.g. "Dly # Time" with n = 2
            // gives "Dly 3 Time".
            const auto name = juce::String (pattern).replace ("#", juce::String (n + 1));
            // e.g. firstNrpn 0 with step 18 over four oscillators gives NRPNs 0, 18, 36 and 54.
            const int nrpn = firstNrpn < 0 ? ParameterTable::noNrpn : firstNrpn + n * nrpnStep;
            single (first + n, name, minimum, maximum, kind, group, nrpn);
        }
    }

    // Bytes without a name: no host parameter and no NRPN.
    void unnamed (int first, int last, int minimum, int maximum)
    {
        // This overwrites kind, group and NRPN too, so it would undo any override made earlier on
        // the same bytes.
        for (int index = first; index <= last; ++index)
            entries[(size_t) index] = { {}, minimum, maximum, Kind::plainNumber, Group::none, false, ParameterTable::noNrpn };
    }

    // Named but neither a host parameter nor sent ("rfu", the lock note count).
    void reserved (int index, const char* name)
    {
        entries[(size_t) index] = { name, 0, 0, Kind::plainNumber, Group::none, false, ParameterTable::noNrpn };
    }

    void build()
    {
        // Any byte that no section names stays non-host, without an NRPN, with range 0..0.
        unnamed (0, ParameterTable::layerSize - 1, 0, 0);
        oscillators();
        characterFiltersAmpFeedback();
        delaysAndLfos();
        envelopes();
        modulationToArpeggiator();
        programBytes();
    }

private:
    void oscillators()
    {
        // Each oscillator's NRPNs sit 18 apart; the last argument of each run is the offset inside
        // that block.
        run (0,  4, "Pitch #",      0, 120, Kind::oscillatorPitch, Group::oscillators, 0, 18);
        run (4,  4, "Fine #",       0, 100, Kind::minus50,         Group::oscillators, 1, 18);
        run (8,  4, "Level #",      0, 127, Kind::plainNumber,     Group::oscillators, 2, 18);
        run (12, 4, "Shape #",      0, 19,  Kind::oscillatorShape, Group::oscillators, 3, 18);
        run (16, 4, "Wave L #",     0, 11,  Kind::oscillatorWave,  Group::oscillators, 5, 18);
        // The synthesizer keeps the right waves in 24..27; 20..23 carry
        // wave values too but no parameter of their own.
        unnamed (20, 23, 0, 11);
        run (24, 4, "Wave R #",     0, 11,  Kind::oscillatorWave,  Group::oscillators, 6, 18);
        run (28, 4, "Shape Mod #",  0, 127, Kind::minus64,         Group::oscillators, 4, 18);
        run (32, 4, "FM #",         0, 255, Kind::plainNumber,     Group::oscillators, 7, 18);
        run (36, 4, "AM #",         0, 255, Kind::plainNumber,     Group::oscillators, 8, 18);
        single (40, "Osc 1 Sub",    0, 127, Kind::plainNumber,     Group::oscillators, 72);
        run (44, 4, "Slop #",       0, 127, Kind::plainNumber,     Group::oscillators, 9, 18);
        run (48, 4, "Glide #",      0, 127, Kind::plainNumber,     Group::oscillators, 10, 18);
        run (52, 4, "Sync #",       0, 1,   Kind::onOff,           Group::oscillators, 11, 18);
        run (56, 4, "Key On/Off #", 0, 1,   Kind::onOff,           Group::oscillators, 12, 18);
        run (60, 4, "Note Reset #", 0, 1,   Kind::onOff,           Group::oscillators, 13, 18);
        // Set after the runs and the initial reset, so byte 64 keeps its NRPN but stays a non-host
        // byte.
        entries[64].nrpn = 77;   // unnamed, yet the synthesizer has an NRPN for it
        single (72, "Glide Mode",     0, 3,  Kind::glideMode,      Group::oscillators, 73);
        single (73, "Glide On/Off",   0, 1,  Kind::onOff,          Group::oscillators, 74);
        single (74, "P. B. Range Up", 0, 12, Kind::pitchBendRange, Group::oscillators, 75);
        single (75, "P. B. Range Dn", 0, 24, Kind::pitchBendRange, Group::oscillators, 76);
    }

    void characterFiltersAmpFeedback()
    {
        single (76, "Air",           0, 127, Kind::plainNumber, Group::character, 80);
        single (77, "Girth",         0, 127, Kind::plainNumber, Group::character, 81);
        single (78, "Hack",          0, 127, Kind::plainNumber, Group::character, 82);
        single (79, "Decimate",      0, 127, Kind::plainNumber, Group::character, 83);
        single (80, "Drive",         0, 127, Kind::plainNumber, Group::character, 84);
        single (85, "LPF Freq",      0, 164, Kind::plainNumber, Group::lowPassFilter, 90);
        single (86, "LPF LFP Reson", 0, 127, Kind::plainNumber, Group::lowPassFilter, 91);
        single (87, "LPF Key Amt",   0, 127, Kind::plainNumber, Group::lowPassFilter, 92);
        single (88, "LPF 4 Pole",    0, 1,   Kind::onOff,       Group::lowPassFilter, 93);
        single (89, "HPF freq",      0, 127, Kind::plainNumber, Group::highPassFilter, 94);
        single (90, "HPF Reson",     0, 127, Kind::plainNumber, Group::highPassFilter, 95);
        single (91, "HPF Key Amt",   0, 127, Kind::plainNumber, Group::highPassFilter, 96);
        single (92, "Pan Spread",    0, 127, Kind::plainNumber, Group::amplifier, 100);
        single (93, "Voice Volume",  0, 127, Kind::plainNumber, Group::amplifier, 99);
        single (94, "FeedBk Amount", 0, 254, Kind::minus127,    Group::feedback, 97);
        single (95, "FeedBk Tune",   0, 48,  Kind::plainNumber, Group::feedback, 98);
    }

    void delaysAndLfos()
    {
        run (96,  4, "Dly # Time",      0, 255, Kind::plainNumber,      Group::delays, 187, 8);
        run (100, 4, "Dly # Tm Sync",   0, 11,  Kind::delayTimeSync,    Group::delays, 188, 8);
        run (104, 4, "Dly # Amt",       0, 127, Kind::plainNumber,      Group::delays, 190, 8);
        run (108, 4, "Dly # Feedbk",    0, 127, Kind::plainNumber,      Group::delays, 191, 8);
        run (112, 4, "Dly # Sync",      0, 1,   Kind::onOff,            Group::delays, 189, 8);
        run (116, 4, "Dly # LP Freq",   0, 127, Kind::plainNumber,      Group::delays, 192, 8);
        run (120, 4, "Dly # HP Freq",   0, 127, Kind::plainNumber,      Group::delays, 193, 8);
        run (124, 4, "Dly # Filter",    0, 1,   Kind::delayFilter,      Group::delays, 194, 8);
        // Each LFO's NRPNs sit 10 apart, e.g. LFO 3's frequency is 147 + 20 = 167.
        run (128, 4, "LFO # Freq",      0, 255, Kind::plainNumber,      Group::lfos, 147, 10);
        run (132, 4, "LFO # Freq Sync", 0, 15,  Kind::lfoFrequencySync, Group::lfos, 148, 10);
        run (136, 4, "LFO # Shape",     0, 7,   Kind::lfoShape,         Group::lfos, 150, 10);
        run (140, 4, "LFO # Amount",    0, 127, Kind::plainNumber,      Group::lfos, 151, 10);
        run (144, 4, "LFO # Dest",      0, 104, Kind::modDestination,   Group::lfos, 155, 10);
        run (148, 4, "LFO # Sync",      0, 1,   Kind::onOff,            Group::lfos, 149, 10);
        run (152, 4, "LFO # Note Rst",  0, 1,   Kind::onOff,            Group::lfos, 154, 10);
        run (156, 4, "LFO # Slew",      0, 127, Kind::plainNumber,      Group::lfos, 152, 10);
        run (160, 4, "LFO # Phase",     0, 127, Kind::plainNumber,      Group::lfos, 153, 10);
        // A step of 1 gives the four pans NRPNs 429..432.
        run (164, 4, "Dly Pan #",       0, 127, Kind::plainNumber,      Group::delays, 429, 1);
    }

    // Four envelopes interleaved by stage: low-pass, amplifier, envelope 3,
    // envelope 4. Each envelope's NRPN numbers run up from its base in stage
    // order, then repeat and (envelopes 3 and 4) destination.
    void envelopes()
    {
        struct Envelope { const char* prefix; const char* digit; int group; int nrpnBase; };
        static const Envelope envelope[4] = {
            { "LPF",  "1", Group::lowPassFilter, 114 },
            { "VCA",  "2", Group::amplifier,     103 },
            { "ENV3", "3", Group::envelope3,     125 },
            { "ENV4", "4", Group::envelope4,     136 }
        };
        static const char* const stages[] = { "Env Amt", "Vel Amt", "Delay", "Attack", "Decay", "Sustain", "Release" };

        // The byte for a stage is 168 + 4 * stage + e. For example, VCA Attack (e = 1, stage 3)
        // lands at 181 with NRPN 103 + 3 = 106. The stages fill bytes 168..195.
        for (int e = 0; e < 4; ++e)
        {
            const auto& env = envelope[e];
            const juce::String prefix = juce::String (env.prefix) + " ";

            for (int stage = 0; stage < 7; ++stage)
            {
                auto name = prefix + stages[stage];
                // Only the two amount stages carry the envelope digit, giving names such as "VCA
                // Env Amt 2".
                if (stage < 2)
                    name << " " << env.digit;

                const bool bipolarAmount = stage == 0 && e != 1;   // the amplifier's amount is 0..127
                single (168 + 4 * stage + e, name, 0, bipolarAmount ? 254 : 127,
                        bipolarAmount ? Kind::minus127 : Kind::plainNumber, env.group, env.nrpnBase + stage);
            }

            // Only envelopes 3 and 4 have a destination, at bytes 196 and 197, e.g. ENV3 uses NRPN
            // 125 + 8 = 133.
            if (e >= 2)
                single (196 + e - 2, prefix + "Destination", 0, 104, Kind::modDestination,
                        env.group, env.nrpnBase + 8);

            // Repeat switches sit at bytes 198..201, with NRPN base + 7.
            single (198 + e, prefix + "Repeat", 0, 1, Kind::onOff, env.group, env.nrpnBase + 7);
        }
    }

    void modulationToArpeggiator()
    {
        for (int index = 202; index <= 205; ++index)
            reserved (index, "rfu");

        // Each modulation slot uses four NRPNs: source, amount and destination at +0, +1 and +2.
        // Slot 16's destination is therefore 221 + 60 = 281.
        run (206, 16, "Mod # Src",  0, 27,  Kind::modSource,      Group::modulation, 219, 4);
        run (222, 16, "Mod # Amt",  0, 254, Kind::minus127,       Group::modulation, 220, 4);
        run (238, 16, "Mod # Dest", 0, 104, Kind::modDestination, Group::modulation, 221, 4);
        single (254, "Distor Amt",    0, 127, Kind::plainNumber, Group::distortion, 101);
        single (256, "BPM",           30, 250, Kind::bpm,        Group::arpeggiator, 296);
        single (257, "Unison ON",     0, 1,   Kind::onOff,       Group::unison, 283);
        single (258, "Unis Detune",   0, 127, Kind::plainNumber, Group::unison, 284);
        single (259, "Unis Mode",     0, 1,   Kind::unisonMode,  Group::unison, 285);
        // Values 0..5 read as note names, "C0" to "F0".
        single (260, "Unis Key Ass.", 0, 5,   Kind::noteName,    Group::unison, 286);

        single (294, "Arp Mode",         0, 4,  Kind::arpMode,        Group::arpeggiator, 290);
        single (295, "Arp Range",        0, 2,  Kind::arpRange,       Group::arpeggiator, 291);
        single (296, "Arp On/Off",       0, 1,  Kind::onOff,          Group::arpeggiator, 289);
        single (297, "Arp Auto Latch",   0, 1,  Kind::onOff,          Group::arpeggiator, 294);
        single (298, "Arp Clock Devide", 0, 10, Kind::arpClockDivide, Group::arpeggiator, 292);
        single (299, "Arp Repeats",      0, 3,  Kind::arpRepeats,     Group::arpeggiator, 293);
        single (300, "Arp Lock Notes",   0, 1,  Kind::onOff,          Group::arpeggiator, 295);
        reserved (301, "Lock Note Count");
        // A minimum of -1 makes storedToValue sign-extend these bytes. They are still host
        // parameters, with no NRPN, so the step of 0 is never used.
        run (306, 32, "ArpNote #", -1, 127, Kind::plainNumber, Group::none, ParameterTable::noNrpn, 0);
        run (338, 32, "ArpVel #",   0, 127, Kind::plainNumber, Group::none, ParameterTable::noNrpn, 0);
    }

    void programBytes()
    {
        // A range of 32..120 for every byte in this span.
        unnamed (370, 423, 32, 120);   // among them the program name, 402..417
        // getNrpn reports 511 for both bytes; the reverse map can point back to only one of them.
        entries[422].nrpn = 511;       // 422 and 423 share one NRPN
        entries[423].nrpn = 511;
        single (424, "Split Point", 0, 120, Kind::noteName, Group::splitAndAbMode, 287);
        single (425, "A B Mode",    0, 2,   Kind::abMode,   Group::splitAndAbMode, 288);
        // The range 0..25 matches ParDes's 26 category texts.
        unnamed (426, 426, 0, 25);     // the program category
    }
};

struct Extra { const char* name; int maximum; int group; };

// ParameterIndex 1024..1029, values of the model that are no program bytes.
const Extra extras[] = {
    { "Program No.",  791, Group::programNumber },
    { "Slider 1",     127, Group::none },
    { "Slider 2",     127, Group::none },
    { "Slider Press", 127, Group::none },
    { "SlidLatch 1",  1,   Group::none },
    { "SlidLatch 2",  1,   Group::none }
};

// A static object, so getName can return a reference even for an index that is out of range.
const juce::String& emptyName()
{
    static const juce::String empty;
    return empty;
}
}

//==============================================================================
const ParameterTable& ParameterTable::get()
{
    // A function-local static is built on the first call, and concurrent first callers wait for
    // that one construction. Nothing changes it afterwards.
    static const ParameterTable table;
    return table;
}

ParameterTable::~ParameterTable() = default;

ParameterTable::ParameterTable()
{
    LayerABuilder layerA;
    // The builder is only a staging area; it goes away when the constructor returns.
    layerA.build();

    // The columns are filled in a local object and moved into columns only once they are complete.
    auto c = std::make_unique<Columns>();

    // Layer A in ParameterIndex order; host indexes are handed out in the
    // same order. Layer B repeats layer A's descriptors.
    int nextHost = 0;
    for (int i = 0; i < layerSize; ++i)
    {
        const auto& entry = layerA.entries[(size_t) i];
        c->names[(size_t) i] = entry.name;

        // Both layers share the same range, kind and group for each byte.
        for (auto index : { i, i + layerSize })
        {
            c->minimum[(size_t) index] = (juce::int16) entry.minimum;
            c->maximum[(size_t) index] = (juce::int16) entry.maximum;
            c->kind[(size_t) index] = (juce::int16) entry.kind;
            c->group[(size_t) index] = (juce::int16) entry.group;
        }

        if (entry.isHost)
        {
            // Host numbers count only host bytes, in index order. Bytes 20..23 are not hosts, so
            // Wave R 1 at byte 24 gets host 20, because Pitch, Fine, Level, Shape and Wave L take
            // hosts 0..19.
            c->hostIndex[(size_t) i] = nextHost;
            c->hostMap[(size_t) nextHost] = i;
            ++nextHost;
        }
        else
        {
            c->hostIndex[(size_t) i] = noHostIndex;
        }
    }
    // Checks that the builder produced as many host parameters as the constant the rest of the
    // code sizes its arrays with.
    jassert (nextHost == numLayerAHostParameters);

    // Layer B's host parameters are the twins of host 0..307; the split point
    // and the A/B mode belong to the whole program.
    for (int i = 0; i < layerSize; ++i)
    {
        const int hostA = c->hostIndex[(size_t) i];
        const bool hasTwin = hostA < numLayerBHostParameters;
        c->hostIndex[(size_t) (i + layerSize)] = hasTwin ? hostA + numLayerAHostParameters : noHostIndex;
    }
    // Layer B's host h + numLayerAHostParameters maps to the layer A byte of host h, plus
    // layerSize.
    for (int h = 0; h < numLayerBHostParameters; ++h)
        c->hostMap[(size_t) (h + numLayerAHostParameters)] = c->hostMap[(size_t) h] + layerSize;

    // Extras take the host numbers after both layers.
    const int firstExtraHost = numLayerAHostParameters + numLayerBHostParameters;
    for (int k = 0; k < (int) std::size (extras); ++k)
    {
        // Extras sit at ParameterIndex numProgramBytes + k, but their names sit right after layer
        // A's at layerSize + k.
        const auto index = (size_t) (numProgramBytes + k);
        c->names[(size_t) (layerSize + k)] = extras[k].name;
        c->minimum[index] = 0;
        c->maximum[index] = (juce::int16) extras[k].maximum;
        c->kind[index] = DisplayKind::plainNumber;
        c->group[index] = (juce::int16) extras[k].group;
        c->hostIndex[index] = firstExtraHost + k;
        c->hostMap[(size_t) (firstExtraHost + k)] = (int) index;
    }

    // NRPN maps. The reverse map is filled in index order, so the NRPN that
    // 422 and 423 share maps back to 423.
    c->nrpn.fill (noNrpn);
    c->nrpnReverse.fill (noParameter);
    for (int i = 0; i < layerSize; ++i)
    {
        const int n = layerA.entries[(size_t) i].nrpn;
        if (n < 0)
            continue;

        // Keeping layer A's NRPNs below layerSize stops layer B's shifted numbers from colliding
        // with them.
        jassert (n < layerSize);
        c->nrpn[(size_t) i] = (juce::int16) n;
        c->nrpnReverse[(size_t) n] = (juce::int16) i;
    }
    for (int i = 0; i < layerSize; ++i)
    {
        const auto a = (size_t) i, b = (size_t) (i + layerSize);
        // Layer B's NRPN is layer A's plus layerSize, and the reverse entry is shifted the same
        // way.
        c->nrpn[b] = (juce::int16) (c->nrpn[a] == noNrpn ? noNrpn : c->nrpn[a] + layerSize);
        c->nrpnReverse[b] = (juce::int16) (c->nrpnReverse[a] == noParameter ? noParameter : c->nrpnReverse[a] + layerSize);
    }

    columns = std::move (c);
}

//==============================================================================
namespace
{
inline bool isParameterIndex (int index) noexcept
{
    return index >= 0 && index < ParameterTable::numParameterIndexes;
}
}

const juce::String& ParameterTable::getName (int parameterIndex) const noexcept
{
    // Any index outside the table gets the shared empty name rather than a lookup.
    if (! isParameterIndex (parameterIndex))
        return emptyName();

    // Layer B shares layer A's names; the extras follow layer A in the list.
    if (parameterIndex >= numProgramBytes)
        return columns->names[(size_t) (parameterIndex - numProgramBytes + layerSize)];

    // The remainder folds a layer B index onto its layer A twin, e.g. i + layerSize gives the name
    // of i.
    return columns->names[(size_t) (parameterIndex % layerSize)];
}

int ParameterTable::getMinimum (int parameterIndex) const noexcept
{
    // Out-of-range indexes give 0 here and in the next three getters.
    return isParameterIndex (parameterIndex) ? columns->minimum[(size_t) parameterIndex] : 0;
}

int ParameterTable::getMaximum (int parameterIndex) const noexcept
{
    return isParameterIndex (parameterIndex) ? columns->maximum[(size_t) parameterIndex] : 0;
}

int ParameterTable::getDisplayKind (int parameterIndex) const noexcept
{
    return isParameterIndex (parameterIndex) ? columns->kind[(size_t) parameterIndex] : 0;
}

int ParameterTable::getGroup (int parameterIndex) const noexcept
{
    return isParameterIndex (parameterIndex) ? columns->group[(size_t) parameterIndex] : 0;
}

int ParameterTable::getHostIndex (int parameterIndex) const noexcept
{
    // Out-of-range indexes give noHostIndex, the same value stored for bytes that are not host
    // parameters.
    return isParameterIndex (parameterIndex) ? columns->hostIndex[(size_t) parameterIndex] : noHostIndex;
}

int ParameterTable::getParameterForHostIndex (int hostIndex) const noexcept
{
    // Host numbers beyond the mapped range give noParameter.
    return hostIndex >= 0 && hostIndex < numMappedHostParameters ? columns->hostMap[(size_t) hostIndex]
                                                                  : noParameter;
}

int ParameterTable::getNrpn (int parameterIndex) const noexcept
{
    // Only program bytes have NRPNs, so the extras always give noNrpn.
    return parameterIndex >= 0 && parameterIndex < numProgramBytes ? columns->nrpn[(size_t) parameterIndex]
                                                                    : noNrpn;
}

int ParameterTable::getParameterForNrpn (int nrpnNumber) const noexcept
{
    // NRPN numbers that no byte uses keep the noParameter filled in by the constructor.
    return nrpnNumber >= 0 && nrpnNumber < numNrpnNumbers ? columns->nrpnReverse[(size_t) nrpnNumber]
                                                          : noParameter;
}

int ParameterTable::storedToValue (int parameterIndex, int storedByte) const noexcept
{
    // Masking keeps the low eight bits, and the int8 cast sign-extends them, e.g. 0xff gives -1.
    // Parameters whose minimum is not negative get the input back unchanged, even values above 127
    // such as an FM byte of 255.
    if (getMinimum (parameterIndex) < 0)
        return (int) (juce::int8) (juce::uint8) (storedByte & 0xff);

    return storedByte;
}
