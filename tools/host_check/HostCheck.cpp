// host_check: loads a VST3 bundle through JUCE's VST3 hosting as a host does,
// prints what the host sees, runs blocks with audio and MIDI, saves and
// restores the state into a second instance, hands it a foreign state, and
// exits non-zero on any failure.
//
//   host_check <bundle.vst3> [--expect-parameters N] [--expect-programs N]
//              [--snapshot file.png] [--expect-editor-size WIDTHxHEIGHT]

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>

#include "ScreenCapture.h"   // last: the system's window headers come with it

namespace
{
int failures = 0;

void check (bool condition, const juce::String& what)
{
    std::printf ("%s %s\n", condition ? "ok  " : "FAIL", what.toRawUTF8());

    if (! condition)
        ++failures;
}

std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::VST3PluginFormat& format,
                                                           const juce::PluginDescription& description)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, 44100.0, 512, error);

    if (instance == nullptr)
        std::printf ("FAIL cannot create an instance: %s\n", error.toRawUTF8());

    return instance;
}

// A session as the host saved it, with the plug-in's own part replaced by
// `content` (JUCE's hosting keeps it base64-encoded in "IComponent").
juce::MemoryBlock sessionWithPluginPart (const juce::MemoryBlock& session, const juce::MemoryBlock& content)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (session.getData(), (int) session.getSize());
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;

    if (component == nullptr)
        return {};

    component->deleteAllTextElements();
    component->addTextElement (content.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

// 200 bytes that begin like the plug-in's bank chunk, and the trailer JUCE's
// VST3 wrapper keeps at a state's end, announcing far more private data than
// the state holds: taken at its word, the wrapper reads before the state and
// hands the plug-in 101,405 bytes of it, as if it held the 99 programs.
juce::MemoryBlock foreignStateWithAnOverlongTrailer()
{
    constexpr juce::int64 content = 200, programsEnd = 101405;
    juce::MemoryOutputStream out;
    out << "Vurazer12VarnixBankVersion100";
    out.writeRepeatedByte (0, (size_t) content - out.getDataSize());
    out.writeInt64 (0);
    out.writeInt64 (0x100000000LL + content - programsEnd);
    out << "JUCEPrivateData";
    return out.getMemoryBlock();
}

void runBlocks (juce::AudioPluginInstance& plugin)
{
    plugin.enableAllBuses();
    plugin.prepareToPlay (44100.0, 512);

    const int inputs = plugin.getTotalNumInputChannels();
    const int outputs = plugin.getTotalNumOutputChannels();
    juce::AudioBuffer<float> buffer (juce::jmax (inputs, outputs, 1), 512);
    bool audioPassedThrough = true, extraOutputsCleared = true, hostMidiDiscarded = true;

    for (int block = 0; block < 16; ++block)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, std::sin ((float) (block * 512 + i) * 0.01f + (float) channel));

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 20);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 300);

        plugin.processBlock (buffer, midi);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float expected = std::sin ((float) (block * 512 + i) * 0.01f + (float) channel);
                const float actual = buffer.getSample (channel, i);

                if (channel < inputs && std::abs (actual - expected) > 1.0e-6f)
                    audioPassedThrough = false;

                if (channel >= inputs && channel < outputs && actual != 0.0f)
                    extraOutputsCleared = false;
            }
        }

        hostMidiDiscarded = hostMidiDiscarded && midi.isEmpty();
    }

    plugin.releaseResources();
    check (audioPassedThrough, "audio of the input channels passes through");
    check (extraOutputsCleared, "output channels beyond the inputs are silent");
    check (hostMidiDiscarded, "MIDI sent by the host is not passed on");
}

// A window needs a screen: without one (no X server, DISPLAY unset) the
// editor cannot be shown, and JUCE would crash trying.
bool haveDisplay()
{
   #if JUCE_LINUX
    if (Display* display = XOpenDisplay (nullptr))
    {
        XCloseDisplay (display);
        return true;
    }

    return false;
   #else
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
   #endif
}

// Saves the shown editor; when `expectedSize` is not empty, the editor must
// have opened at that size (a first start, with no window geometry saved).
void saveSnapshot (juce::AudioPluginInstance& plugin, const juce::File& file, juce::Rectangle<int> expectedSize)
{
    if (! haveDisplay())
    {
        check (false, "no display to show the editor on (is DISPLAY set?): no snapshot of " + file.getFullPathName());
        return;
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    check (editor != nullptr, "the plug-in opens its editor");

    if (editor == nullptr)
        return;

    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->toFront (false);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);

   #if JUCE_WINDOWS || JUCE_LINUX
    const auto image = captureFromScreen (*editor);
   #else
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
   #endif
    bool written = false;
    {
        // Closed (flushed) here, before the editor is torn down.
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        written = image.isValid() && out.openedOk() && (out.setPosition (0), out.truncate().wasOk())
                  && png.writeImageToStream (image, out);
    }
    const auto sizeText = [] (juce::Rectangle<int> r) { return juce::String (r.getWidth()) + " x " + juce::String (r.getHeight()); };
    check (written, "editor snapshot saved as " + file.getFullPathName() + " (" + sizeText (editor->getLocalBounds()) + ")");

    if (! expectedSize.isEmpty())
        check (editor->getLocalBounds() == expectedSize, "the editor opens at " + sizeText (expectedSize));

    // Deleting the host-side editor detaches the plug-in's view first and then
    // closes the window; closing the window first leaves the view on a
    // destroyed parent (an X BadWindow error that ends the process on Linux).
    editor.reset();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::printf ("usage: host_check <bundle.vst3> [--expect-parameters N] [--expect-programs N] [--snapshot file.png]"
                     " [--expect-editor-size WIDTHxHEIGHT]\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const juce::String bundlePath = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).getFullPathName();
    int expectedParameters = 882, expectedPrograms = 99;
    juce::String snapshotPath;
    juce::Rectangle<int> expectedEditorSize;

    for (int i = 2; i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]);

        if (option == "--expect-parameters")    expectedParameters = juce::String (argv[i + 1]).getIntValue();
        else if (option == "--expect-programs") expectedPrograms = juce::String (argv[i + 1]).getIntValue();
        else if (option == "--snapshot")        snapshotPath = argv[i + 1];
        else if (option == "--expect-editor-size")
        {
            const juce::String size (argv[i + 1]);
            expectedEditorSize = { size.upToFirstOccurrenceOf ("x", false, false).getIntValue(),
                                   size.fromFirstOccurrenceOf ("x", false, false).getIntValue() };

            if (expectedEditorSize.isEmpty())
            {
                std::printf ("FAIL --expect-editor-size wants WIDTHxHEIGHT, not %s\n", size.toRawUTF8());
                return 2;
            }
        }
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundlePath);

    if (types.isEmpty())
    {
        std::printf ("FAIL no VST3 plug-in found in %s\n", bundlePath.toRawUTF8());
        return 1;
    }

    const auto& description = *types.getFirst();
    std::printf ("bundle:      %s\n", bundlePath.toRawUTF8());
    std::printf ("name:        %s\n", description.name.toRawUTF8());
    std::printf ("vendor:      %s\n", description.manufacturerName.toRawUTF8());
    std::printf ("version:     %s\n", description.version.toRawUTF8());
    std::printf ("category:    %s\n", description.category.toRawUTF8());

    auto plugin = createInstance (format, description);

    if (plugin == nullptr)
        return 1;

    plugin->enableAllBuses();
    const int numParameters = plugin->getParameters().size();
    std::printf ("inputs:      %d\n", plugin->getTotalNumInputChannels());
    std::printf ("outputs:     %d\n", plugin->getTotalNumOutputChannels());
    std::printf ("parameters:  %d\n", numParameters);
    std::printf ("programs:    %d\n", plugin->getNumPrograms());
    std::printf ("midi:        in %s, out %s\n", plugin->acceptsMidi() ? "yes" : "no", plugin->producesMidi() ? "yes" : "no");

    if (numParameters > 0)
        std::printf ("parameter 0: %s = %s\n", plugin->getParameters()[0]->getName (64).toRawUTF8(),
                     plugin->getParameters()[0]->getCurrentValueAsText().toRawUTF8());

    check (description.name == "Tollvane", "the plug-in is named Tollvane");
    check (description.manufacturerName == "Quillmarsh", "the vendor is Quillmarsh");
    check (description.version == "2.7.0", "the version is 2.7.0");
    // JUCE's VST3 wrapper adds its own "Bypass" and "Program" (program list)
    // parameters after the plug-in's own.
    const auto& parameters = plugin->getParameters();
    const bool wrapperParametersLast = numParameters >= 2
                                       && parameters[numParameters - 2]->getName (64) == "Bypass"
                                       && parameters[numParameters - 1]->getName (64) == "Program";
    check (wrapperParametersLast && numParameters - 2 == expectedParameters,
           "the host sees " + juce::String (expectedParameters) + " parameters of the plug-in and the wrapper's Bypass and Program");
    check (plugin->getNumPrograms() == expectedPrograms, "the host sees " + juce::String (expectedPrograms) + " programs");
    check (plugin->acceptsMidi() && plugin->producesMidi(), "MIDI in and out");

    runBlocks (*plugin);

    // State: what one instance saves, another restores to the same programs.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    std::printf ("state:       %d bytes\n", (int) state.getSize());
    check (state.getSize() > 0, "the plug-in saves a state");

    auto second = createInstance (format, description);

    if (second == nullptr)
        return 1;

    juce::MemoryBlock secondStateBefore;
    second->getStateInformation (secondStateBefore);
    second->setStateInformation (state.getData(), (int) state.getSize());
    juce::MemoryBlock restored;
    second->getStateInformation (restored);
    check (restored == state, "a second instance restores the saved state");

    bool namesMatch = true;
    for (int p = 0; p < plugin->getNumPrograms(); ++p)
        namesMatch = namesMatch && plugin->getProgramName (p) == second->getProgramName (p);
    check (namesMatch, "both instances name their programs alike");

    // A session file from anybody: no crash, nothing read outside it, nothing changed.
    const auto foreign = sessionWithPluginPart (state, foreignStateWithAnOverlongTrailer());
    check (! foreign.isEmpty(), "the host's session holds the plug-in's own part");
    second->setStateInformation (foreign.getData(), (int) foreign.getSize());
    juce::MemoryBlock afterForeign;
    second->getStateInformation (afterForeign);
    check (afterForeign == restored, "a foreign state whose trailer announces more than it holds changes nothing");

    if (snapshotPath.isNotEmpty())
        saveSnapshot (*plugin, juce::File::getCurrentWorkingDirectory().getChildFile (snapshotPath), expectedEditorSize);

    second.reset();
    plugin.reset();

    std::printf ("%s\n", failures == 0 ? "host check passed" : "host check FAILED");
    return failures == 0 ? 0 : 1;
}
