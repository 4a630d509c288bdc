#pragma once

// The plug-in as a VST3 host sees it: the built bundle loaded through JUCE's
// VST3 hosting, the host's view of its parameters, and the plug-in's own
// part of a saved session. Shared by the host session tests.

#include "BankFolder.h"
#include "HostStateChunks.h"
#include "ParameterTable.h"
#include "Vst3Bundle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace Vst3Host
{
constexpr int numHostParameters = 882;
constexpr int programHostParameters = 618;   // the program bytes of both layers

inline juce::AudioProcessorParameter& hostParameter (juce::AudioPluginInstance& plugin, int hostIndex)
{
    return *plugin.getParameters()[hostIndex];
}

// What a host does between the user's actions: its message loop runs and
// blocks are processed (changes reach the plug-in's processor in blocks).
inline void settle (juce::AudioPluginInstance& plugin, int rounds = 6)
{
    juce::AudioBuffer<float> audio (2, Vst3Bundle::blockSize);
    juce::MidiBuffer midi;

    for (int i = 0; i < rounds; ++i)
    {
        audio.clear();
        plugin.processBlock (audio, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    }
}

// The same until `done` holds, for at most timeoutMs (a loaded machine may
// take its time); false when it never held.
inline bool settleUntil (juce::AudioPluginInstance& plugin, const std::function<bool()>& done, int timeoutMs = 30000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        settle (plugin, 1);
    }

    return true;
}

// The program bank of a fresh instance: factory bank 1 of the compiled-in image.
inline const Bank_Program& freshProgramBank()
{
    static const auto bank = [] {
        auto b = std::make_unique<Bank_Program> ("Program Bank");
        BankFolder::loadFactoryBank (*b, 0);
        return b;
    }();
    return *bank;
}

// The host value the plug-in reports for a program byte of host parameter h.
inline float hostValueOfByte (int hostIndex, int byte)
{
    const auto& table = ParameterTable::get();
    const int p = table.getParameterForHostIndex (hostIndex);
    const int minimum = table.getMinimum (p), maximum = table.getMaximum (p);

    if (minimum < 0)
        return (float) (table.storedToValue (p, byte) - minimum) / (float) (maximum - minimum);

    return juce::jlimit (0.0f, 1.0f, (float) byte / (float) maximum);
}

// The program byte a host value of host parameter h stands for.
inline int byteOfHostValue (int hostIndex, float value)
{
    const auto& table = ParameterTable::get();
    const int p = table.getParameterForHostIndex (hostIndex);
    const int minimum = table.getMinimum (p), maximum = table.getMaximum (p);

    if (minimum < 0)
        return (minimum + (int) std::nearbyint ((float) (maximum - minimum) * value)) & 0xff;

    return juce::jmax (minimum, (int) std::nearbyint ((float) maximum * value));
}

// The value the host should read for host parameter h while program
// `program` of a fresh program bank is being edited.
inline float expectedHostValue (int hostIndex, int program)
{
    const int p = ParameterTable::get().getParameterForHostIndex (hostIndex);
    return hostValueOfByte (hostIndex, freshProgramBank().getProgramByte (program, p));
}

// The step of the parameter's range a host value stands for.
inline int step (int hostIndex, float value)
{
    const auto& table = ParameterTable::get();
    const int p = table.getParameterForHostIndex (hostIndex);
    const int range = table.getMaximum (p) - juce::jmin (0, table.getMinimum (p));
    return (int) std::nearbyint ((float) range * value);
}

inline std::vector<float> hostValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;

    for (int h = 0; h < numHostParameters; ++h)
        values.push_back (hostParameter (plugin, h).getValue());

    return values;
}

// The host's session as the plug-in wrote it: the bank chunk lies in the
// plug-in's own part of the state (after the wrapper's framing).
struct SessionBank
{
    explicit SessionBank (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock session;
        plugin.getStateInformation (session);
        xml = juce::AudioProcessor::getXmlFromBinary (session.getData(), (int) session.getSize());

        if (auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr)
            state.fromBase64Encoding (component->getAllSubText());

        const auto* begin = static_cast<const char*> (state.getData());
        const auto* end = begin + state.getSize();
        const auto* header = HostStateChunks::bankHeader;
        const auto* found = std::search (begin, end, header, header + std::strlen (header));

        if (found != end && (size_t) (end - found) >= HostStateChunks::bankChunkSize)
            chunk = (size_t) (found - begin);
    }

    bool isValid() const { return chunk != notFound; }

    juce::uint8* bytes() { return static_cast<juce::uint8*> (state.getData()) + chunk; }
    juce::uint8& byte (int slot, int parameterIndex) { return bytes()[HostStateChunks::bankHeaderSize + (size_t) slot * 1024 + (size_t) parameterIndex]; }
    juce::uint8& soundBeingEdited (int parameterIndex) { return bytes()[HostStateChunks::bankSlotsEnd + (size_t) parameterIndex]; }
    juce::uint8& hostProgram() { return bytes()[HostStateChunks::bankChunkSize - 1]; }

    // Every host value of a program byte stands for the sound being edited.
    bool hostHoldsTheSoundBeingEdited (juce::AudioPluginInstance& plugin)
    {
        for (int h = 0; h < programHostParameters; ++h)
            if (! holds (plugin, h))
                return false;

        return true;
    }

    // The program bytes whose host value stands for another byte, for a
    // failure's message: name, what the host holds, the sound's byte.
    juce::String valuesTheHostDoesNotHold (juce::AudioPluginInstance& plugin)
    {
        juce::StringArray differing;

        for (int h = 0; h < programHostParameters; ++h)
            if (! holds (plugin, h))
                differing.add (hostParameter (plugin, h).getName (64) + ": the host holds "
                               + juce::String (hostParameter (plugin, h).getValue()) + ", the sound "
                               + juce::String ((int) soundBeingEdited (ParameterTable::get().getParameterForHostIndex (h))));

        return differing.joinIntoString ("; ");
    }

    bool holds (juce::AudioPluginInstance& plugin, int hostIndex)
    {
        const auto byte = soundBeingEdited (ParameterTable::get().getParameterForHostIndex (hostIndex));
        const float held = hostParameter (plugin, hostIndex).getValue();
        return held == hostValueOfByte (hostIndex, byte) || byteOfHostValue (hostIndex, held) == byte;
    }

    // Restores the session, its bank chunk cut to `chunkSize` bytes when
    // given (nothing of the wrapper's own data after it then).
    void restoreInto (juce::AudioPluginInstance& plugin, size_t chunkSize = 0)
    {
        auto content = state;

        if (chunkSize > 0)
            content.setSize (chunk + chunkSize);

        restoreWith (plugin, content);
    }

    // Restores the session with `content` as the plug-in's own part.
    void restoreWith (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& content)
    {
        auto* component = xml->getChildByName ("IComponent");
        component->deleteAllTextElements();
        component->addTextElement (content.toBase64Encoding());

        juce::MemoryBlock session;
        juce::AudioProcessor::copyXmlToBinary (*xml, session);
        plugin.setStateInformation (session.getData(), (int) session.getSize());
    }

    static constexpr size_t notFound = std::numeric_limits<size_t>::max();

    std::unique_ptr<juce::XmlElement> xml;
    juce::MemoryBlock state;
    size_t chunk = notFound;
};

// The plug-in's message thread made the host's, as in a DAW on Windows, or
// on Linux once the plug-in's window is open: its editor attached to the
// host's run loop. Without it, JUCE's VST3 hosting on Linux receives the
// plug-in's reports on the plug-in's own message thread, keeps them, and
// hands them to the plug-in again up to a frame later, even after the host
// has set those parameters itself meanwhile (no real host does that).
struct AttachedEditor
{
    explicit AttachedEditor (juce::AudioPluginInstance& plugin)
        : editor (plugin.createEditorIfNeeded())
    {
        if (editor != nullptr)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
}
