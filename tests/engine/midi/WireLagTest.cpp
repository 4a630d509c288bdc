#include "HostAutomation.h"
#include "ProcessorRig.h"

// The host's automation moves more than a 5-pin wire carries: what waits
// merges, so the synthesizer catches up with the plug-in soon after the
// automation stops, however long it ran and however many parameters it
// moved. (How soon is the benchmark's; this waits with a bound.)
TEST (WireLag, AfterAutomationFasterThanTheWireTheSynthesizerSoonHoldsThePluginsSound)
{
    struct Row
    {
        int parameters;
        int milliseconds;
    };

    const Row rows[] { { 8, 2000 }, { 300, 2000 } };
    constexpr double boundMs = 3000.0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.parameters) + " parameters");
        ProcessorRig rig;
        rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
        auto& model = rig.model();

        // Both start on the same sound.
        model.sendProgram (0, -1, model.getEditBuffer());
        rig.settle();

        const auto parameters = HostAutomation::pickParameters (row.parameters);
        ASSERT_EQ ((int) parameters.size(), row.parameters);
        std::vector<int> lastValues;
        double caughtUpAfterMs = -1.0;
        {
            HostAutomation automation (*rig.processor, parameters, row.milliseconds);
            ASSERT_TRUE (rig.runMessageLoopUntil ([&] { return automation.hasFinished(); }));
            const auto end = juce::Time::getMillisecondCounterHiRes();
            lastValues = automation.lastValues();

            const auto plugInsSound = [&] {
                const auto block = model.getEditBuffer();
                const auto* p = static_cast<const juce::uint8*> (block.getData());
                return LoopbackMidi::Bytes (p, p + block.getSize());
            };

            const auto caughtUp = [&] {
                const auto sound = plugInsSound();

                for (size_t i = 0; i < parameters.size(); ++i)
                    if (sound[(size_t) parameters[i]] != lastValues[i])
                        return false;

                if (rig.synth.getEditBuffer() != sound)
                    return false;

                caughtUpAfterMs = juce::Time::getMillisecondCounterHiRes() - end;
                return true;
            };

            ASSERT_TRUE (rig.runMessageLoopUntil ([&] { return caughtUp() || juce::Time::getMillisecondCounterHiRes() - end > boundMs; }));
            EXPECT_GE (caughtUpAfterMs, 0.0) << "the plug-in not on the last block's values, or the synthesizer "
                                             << "not on the plug-in's sound, " << boundMs << " ms after the automation's end";
        }

        EXPECT_EQ (model.getDroppedRealtimeSends(), 0);
    }
}
