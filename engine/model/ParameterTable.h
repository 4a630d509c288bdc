#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// How a parameter's value is shown; ParDes::valueToText turns a value into
// its text by this kind.
namespace DisplayKind
{
    enum : int
    {
        plainNumber = 0,
        abMode = 1,
        arpMode = 2,
        arpRange = 3,
        arpRepeats = 4,
        arpClockDivide = 5,
        bpm = 6,
        modDestination = 7,
        delayTimeSync = 8,
        glideMode = 9,
        lfoFrequencySync = 10,
        lfoShape = 11,
        onOff = 12,
        oscillatorPitch = 13,
        oscillatorShape = 14,
        oscillatorWave = 15,
        pitchBendRange = 16,
        modSource = 17,
        noteName = 18,
        unisonMode = 20,
        minus127 = 21,
        minus50 = 22,
        minus64 = 23,
        delayFilter = 24,
        notePriority = 180   // only the editor's unison key-assignment control uses it
    };
}

// The framed section of the editor page a parameter belongs to.
namespace ParameterGroup
{
    enum : int
    {
        none = 0,            // sliders, latches and bytes of no section
        oscillators = 1,
        character = 2,
        lowPassFilter = 3,
        highPassFilter = 4,
        amplifier = 5,
        feedback = 6,
        delays = 7,
        lfos = 8,
        envelope3 = 9,
        envelope4 = 10,
        modulation = 11,
        distortion = 12,
        unison = 13,
        arpeggiator = 14,
        splitAndAbMode = 15,
        programNumber = 20
    };
}

// The plug-in's vocabulary of the synthesizer: for every ParameterIndex
// (0..1023 the program bytes, layer B = layer A + 512; 1024..1029 the
// program number, sliders and latches) its name, range, DisplayKind,
// ParameterGroup and HostParameterIndex, the host index to ParameterIndex
// map, and the NRPN maps in both directions.
//
// Built once by code on first use and immutable afterwards, so every thread
// reads it without a lock and every plug-in instance shares it.
class ParameterTable
{
public:
    static constexpr int numParameterIndexes = 1030;
    static constexpr int numProgramBytes = 1024;
    static constexpr int layerSize = 512;
    static constexpr int numNames = 518;                  // layer A's 512, then 1024..1029
    static constexpr int numLayerAHostParameters = 310;   // host 0..309
    static constexpr int numLayerBHostParameters = 308;   // host 310..617 (no split point, no A/B mode)
    static constexpr int numMappedHostParameters = 624;   // host 0..623 have a ParameterIndex
    static constexpr int numNrpnNumbers = 1024;
    static constexpr int noHostIndex = 2000;
    static constexpr int noNrpn = -1;
    static constexpr int noParameter = -1;

    static const ParameterTable& get();

    // Every lookup guards both ends: an index outside its column gives the
    // "none" answer (empty name, 0, noHostIndex, noNrpn, noParameter).
    const juce::String& getName (int parameterIndex) const noexcept;
    int getMinimum (int parameterIndex) const noexcept;
    int getMaximum (int parameterIndex) const noexcept;
    int getDisplayKind (int parameterIndex) const noexcept;
    int getGroup (int parameterIndex) const noexcept;
    int getHostIndex (int parameterIndex) const noexcept;
    int getParameterForHostIndex (int hostIndex) const noexcept;
    int getNrpn (int parameterIndex) const noexcept;
    int getParameterForNrpn (int nrpnNumber) const noexcept;

    bool isHostParameter (int parameterIndex) const noexcept { return getHostIndex (parameterIndex) != noHostIndex; }

    // A stored byte of a parameter whose minimum is negative is read as signed
    // (the arpeggiator notes keep -1 as 255); other values pass unchanged.
    int storedToValue (int parameterIndex, int storedByte) const noexcept;

    ~ParameterTable();

private:
    ParameterTable();
    struct Columns;
    std::unique_ptr<const Columns> columns;

    JUCE_DECLARE_NON_COPYABLE (ParameterTable)
};
