/*
 * Checks that ports saved in the ports file are opened again when a model is built. The rig starts
 * without ports and its model is dropped. The file is then written, and a fresh model must open
 * both ports, send nothing while it starts, and turn incoming controllers into posted commands.
 */
#include "MidiTestRig.h"
#include "PortsFile.h"
#include "SettingsFiles.h"

TEST (MidiStartupPorts, SavedPortsAreOpenedAgainAtStartUp)
{
    MidiTestRig rig (false);
    rig.model.reset();

    // The synthesizer's output name comes first and its input name second, followed by NONE and 0;
    // only the first two entries are checked below.
    juce::StringArray names { rig.synth.fromSynth, rig.synth.toSynth, "NONE", "0" };
    ASSERT_TRUE (SettingsFiles::writeFileBytes (SettingsFiles::getPortsFile(), PortsFile::build (names)));

    rig.model = std::make_unique<MidiCntrState>();
    EXPECT_TRUE (rig.model->ports->isInputOpen());
    EXPECT_TRUE (rig.model->ports->isOutputOpen());
    EXPECT_TRUE (rig.midi.isInputOpen (rig.synth.fromSynth));
    EXPECT_TRUE (rig.midi.isOutputOpen (rig.synth.toSynth));

    // Nothing is sent while the model is built.
    rig.settle();
    EXPECT_TRUE (rig.sentToSynth().empty());

    // The input is started with the model as its callback.
    rig.synth.sendModWheel (5);
    rig.settle();
    // The mod wheel value 5 is expected to arrive as a controller change on controller 0 with
    // value 128 + 5.
    EXPECT_EQ (rig.takeCommands(), juce::Array<CommandCode> ({ makeCommand (CommandFamily::EditBufferChanged),   // the start-up's
                                                               makeCommand (CommandFamily::ControllerChange, 0, 128 + 5) }));
}

