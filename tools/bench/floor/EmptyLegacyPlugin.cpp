// The floor of one block through JUCE's VST3 wrapper: a JUCE plug-in that
// does nothing at all, with Tollvane's interface (one input and one output
// bus, MIDI in and out, 882 legacy parameters, 99 programs). Built only for
// the benchmark, which loads it beside Tollvane through JUCE's VST3 hosting.

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

class EmptyLegacyPlugin final : public juce::AudioProcessor
{
public:
    static constexpr int numParameters = 882, numPrograms = 99;

    EmptyLegacyPlugin() { values.fill (0.0f); }

    const juce::String getName() const override { return "TollvaneFloor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return program; }
    void setCurrentProgram (int index) override { program = index; }
    const juce::String getProgramName (int index) override { return "Program " + juce::String (index + 1); }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    int getNumParameters() override { return numParameters; }
    const juce::String getParameterName (int index) override { return "P " + juce::String (index); }
    float getParameter (int index) override { return juce::isPositiveAndBelow (index, numParameters) ? values[(size_t) index] : 0.0f; }
    const juce::String getParameterText (int index) override { return juce::String (getParameter (index)); }

    void setParameter (int index, float value) override
    {
        if (juce::isPositiveAndBelow (index, numParameters))
            values[(size_t) index] = value;
    }

private:
    std::array<float, numParameters> values;
    int program = 0;
};

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new EmptyLegacyPlugin();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
