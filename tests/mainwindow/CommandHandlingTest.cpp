#include "EditorRig.h"
#include "RepaintCounter.h"

#include "P_Slider.h"
#include "WheelCnt.h"

// The model's command codes on the screen: from the simulated synthesizer's
// front panel where it can send them, posted directly where only the model
// posts them.
namespace
{
// A knob of layer A's oscillators section and its NRPN.
struct KnobUnderTest
{
    int parameterIndex = -1, nrpn = -1, hostIndex = -1;
};

KnobUnderTest findHostKnob (EditorRig& rig)
{
    const auto& table = rig.model().parameterTable;

    for (auto [index, control] : rig.allControls())
        if (index < 512 && control->style == QmsContStyle::knob && control->maximum >= 100
            && table.getNrpn (index) >= 0 && table.isHostParameter (index))
            return { index, table.getNrpn (index), table.getHostIndex (index) };

    return {};
}

void post (EditorRig& rig, CommandCode code)
{
    rig.model().postCommand (code);
}

void postKey (EditorRig& rig, int commandNumber)
{
    rig.model().postStateCommand (makeCommand (CommandFamily::KeyCommand, 0, (uint32_t) commandNumber));
}

// Every control and the program display show program `program` of bank 0.
void expectPageShows (EditorRig& rig, int program)
{
    const auto bytes = rig.model().getSynthBankProgram (0, program);
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    int checked = 0;

    for (auto [index, control] : rig.allControls())
    {
        const int expected = juce::jlimit (control->minimum, control->maximum, (int) data[index]);
        EXPECT_EQ (control->shownValue, expected) << "parameter " << index;
        ++checked;
    }

    EXPECT_GT (checked, 400);
    EXPECT_EQ (rig.page().getProgramDisplay().program, program);
}

bool shows (EditorRig& rig, int slot, int layer = 0)
{
    auto& s = rig.section (slot, layer);
    return s.isVisible() && s.shown;
}
}

TEST (CommandHandling, FrontPanelNrpnMovesTheKnobAndReachesTheHostOnce)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();

    const auto knob = findHostKnob (rig);
    ASSERT_GE (knob.parameterIndex, 0);
    auto* control = rig.control (knob.parameterIndex);
    const int value = control->shownValue == 77 ? 78 : 77;
    rig.host.changes.clear();

    rig.synth.turnNrpn (knob.nrpn, value);
    rig.settle();
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return control->shownValue == value; }));
    WindowTest::pump (50);

    EXPECT_EQ (rig.model().getParameterValue (knob.parameterIndex), value);
    const auto count = std::count_if (rig.host.changes.begin(), rig.host.changes.end(),
                                      [&] (auto& change) { return change.first == knob.hostIndex; });
    EXPECT_EQ (count, 1);
    EXPECT_EQ (rig.synth.getReceivedNrpn().size(), 0u) << "nothing goes back to the synthesizer";
}

TEST (CommandHandling, ProgramChangeFromTheSynthesizerRefreshesEveryControl)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();

    const int program = 37;
    rig.synth.sendProgramChange (program);
    rig.settle();
    ASSERT_EQ (rig.model().getCurrentFlatProgram(), program);
    ASSERT_TRUE (rig.drainScreen());
    expectPageShows (rig, program);
}

TEST (CommandHandling, TheProgramNumbersParameterChangedMovesNoControl)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();

    std::vector<int> before;

    for (auto [index, control] : rig.allControls())
        before.push_back (control->shownValue);

    for (int program : { 0, 255, 256, 700, 791 })
        post (rig, makeParameterChanged (MidiCntrState::programNumberIndex, program));

    ASSERT_TRUE (rig.drainScreen());
    const auto controls = rig.allControls();

    for (size_t i = 0; i + 1 < controls.size(); ++i)   // the last one drainScreen moved
        EXPECT_EQ (controls[i].second->shownValue, before[i]) << "parameter " << controls[i].first;
}

TEST (CommandHandling, ParameterChangedOfLayerBShowsInLayerBsSection)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();

    auto* layerB = rig.control (700);
    auto* layerA = rig.control (188);
    ASSERT_NE (layerB, nullptr);
    ASSERT_NE (layerA, nullptr);
    const int a = layerA->shownValue;
    const int value = layerB->shownValue == 20 ? 21 : 20;

    post (rig, makeParameterChanged (700, value));
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return layerB->shownValue == value; }));
    EXPECT_EQ (layerA->shownValue, a);
}

TEST (CommandHandling, WheelsFollowPitchBendAndTheModulationWheel)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    auto& pitch = *rig.keyboard().pitchWheel;
    auto& mod = *rig.keyboard().modWheel;

    struct Case { CommandCode code; WheelCnt* wheel; float expected; };
    const Case cases[] {
        { makeCommand (CommandFamily::PitchBend, 3, 16383), &pitch, 127.0f },   // the channel is ignored
        { makeCommand (CommandFamily::PitchBend, 0, 8192), &pitch, 64.0f },
        { makeCommand (CommandFamily::ControllerChange, 0, 128 + 90), &mod, 90.0f },
        { makeCommand (CommandFamily::ControllerChange, 0, 2 * 128 + 10), &mod, 90.0f },   // controller 2: nothing
        { makeCommand (CommandFamily::PitchBendIn, 0, 0), &pitch, 64.0f },
    };

    rig.forgetSent();
    rig.host.changes.clear();

    for (const auto& c : cases)
    {
        post (rig, c.code);
        ASSERT_TRUE (rig.drainScreen());
        EXPECT_FLOAT_EQ (c.wheel->value, c.expected) << juce::String::toHexString ((int) c.code);
    }

    // A wheel moved by the synthesizer sends nothing back, to it or to the host.
    rig.settle();
    EXPECT_TRUE (rig.synth.getReceivedChannelMessages().empty());
    EXPECT_TRUE (rig.host.changes.empty());

    rig.synth.sendModWheel (33);
    rig.settle();
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return mod.value == 33.0f; }));
}

TEST (CommandHandling, DigitKeysScrollThePage)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();

    // Digit 8: MODS (slot 11, x 4562) first in view; the oscillators go.
    postKey (rig, KeyCommandNumber::digitBase + 8);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return shows (rig, 11); }));
    EXPECT_FALSE (shows (rig, 1));
    EXPECT_EQ (rig.section (11).getX(), 0);

    // Digit 0 and the function keys change nothing.
    for (int number : { (int) KeyCommandNumber::digitBase, (int) KeyCommandNumber::F7, (int) KeyCommandNumber::F8,
                        (int) KeyCommandNumber::F9 })
        postKey (rig, number);

    ASSERT_TRUE (rig.drainScreen());
    EXPECT_TRUE (shows (rig, 11));
    EXPECT_EQ (rig.section (11).getX(), 0);

    // handleStateCommand acts at once.
    rig.main().handleStateCommand (makeCommand (CommandFamily::KeyCommand, 0, KeyCommandNumber::digitBase + 1));
    EXPECT_TRUE (shows (rig, 1));
    EXPECT_EQ (rig.section (1).getX(), 0);
}

TEST (CommandHandling, CodesAreHandledInQueueOrder)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();

    const int index = 188;
    auto* control = rig.control (index);
    const int stored = rig.model().getParameterValue (index);
    const int other = stored == 40 ? 41 : 40;

    // EditBufferChanged, a value, EditBufferChanged: the buffer's value wins.
    post (rig, makeCommand (CommandFamily::EditBufferChanged));
    post (rig, makeParameterChanged (index, other));
    post (rig, makeCommand (CommandFamily::EditBufferChanged));
    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (control->shownValue, stored);

    // The other way round: the value comes last and stays.
    post (rig, makeCommand (CommandFamily::EditBufferChanged));
    post (rig, makeParameterChanged (index, other));
    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (control->shownValue, other);
}

TEST (CommandHandling, SlidersAndLatchesShowTheModelsValues)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    auto& m = rig.model();
    auto& sliders = rig.section (0);

    m.latestSlider1 = 90;
    m.latestSlider2 = 30;
    m.latestSliderPress = 50;
    post (rig, makeCommand (CommandFamily::SlidersChanged));
    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (m.slider1.load(), 90);
    EXPECT_EQ (m.slider2.load(), 30);
    EXPECT_EQ (m.sliderPress.load(), 50);

    m.sliderLatch1 = 1;
    m.sliderLatch2 = 1;
    post (rig, makeCommand (CommandFamily::LatchChanged, 0));
    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (sliders.getControls()[0]->shownValue, 1);
    EXPECT_NE (sliders.getControls()[1]->shownValue, 1) << "only latch 1 was reported";

    post (rig, makeCommand (CommandFamily::LatchChanged, 1));
    post (rig, makeCommand (CommandFamily::LatchChanged, 5));   // no such latch
    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (sliders.getControls()[1]->shownValue, 1);
}

TEST (CommandHandling, CodesPostedWhileClosedReachTheNextEditor)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    rig.close();

    const int index = 188;
    const int value = rig.model().getParameterValue (index) == 40 ? 41 : 40;
    rig.model().postCommand (makeParameterChanged (index, value));
    rig.model().postCommand (makeCommand (CommandFamily::BankReceiveStep, 0, 3));   // no progress panel: nothing
    rig.model().postCommand (makeCommand (CommandFamily::BankReceiveDone));
    WindowTest::pump (40);

    rig.open();
    // The page shows the EditBuffer first, then the queued code arrives.
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.control (index)->shownValue == value; }));
}

TEST (CommandHandling, AnOverflowedQueueEndsWithTheScreenShowingTheModel)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    auto& m = rig.model();

    // Changes whose codes the overflow drops: a value, the on-line status,
    // the sliders and a latch...
    const int busy = 188;
    const int index = findHostKnob (rig).parameterIndex;
    ASSERT_NE (index, busy);
    const int value = rig.control (index)->shownValue == 60 ? 61 : 60;
    m.setParameterValue (index, value);
    m.postCommand (makeParameterChanged (index, value));
    m.globalsReceived = true;
    m.postCommand (makeCommand (CommandFamily::GlobalsReceived));
    m.latestSlider1 = 70;
    m.latestSliderPress = 20;
    m.sliderLatch2 = 1;
    m.postCommand (makeCommand (CommandFamily::LatchChanged, 1));

    // ...under far more codes than the queue holds, while the window takes none.

    for (int i = 0; i <= 20000; ++i)
    {
        m.setParameterValue (busy, i % 100);
        m.postCommand (makeParameterChanged (busy, i % 100));
    }

    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (rig.control (busy)->shownValue, 20000 % 100);
    EXPECT_EQ (rig.control (index)->shownValue, value);
    EXPECT_EQ (rig.keyboard().statusText, "DSI:  PROPHET 12 MDL ON-LINE");
    EXPECT_EQ (m.slider1.load(), 70);
    EXPECT_EQ (m.sliderPress.load(), 20);
    EXPECT_EQ (rig.section (0).getControls()[1]->shownValue, 1);
}

TEST (CommandHandling, ADigitTypedOnTheKeyboardPanelsNoteLabelScrollsThePage)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    auto& label = *rig.keyboard().noteLabel;
    label.isKeyDown = [] (int) { return false; };

    WindowTest::click (label, { 20.0f, 5.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return label.hasKeyboardFocus (false); }));
    WindowTest::keyPress (label, juce::KeyPress ('9'));

    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return shows (rig, 14) && rig.section (14).getX() == 0; }));
    EXPECT_FALSE (shows (rig, 1));
}

// One drain of the queue does the work of its last codes only: however many
// whole-sound codes it holds, the page is refreshed once; a value shown
// again and again, or a wheel moved again and again, costs once.
TEST (CommandHandling, ADrainRefreshesThePageOnceAndShowsARepeatedValueOnce)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    auto& m = rig.model();

    const int index = 188;
    auto* control = rig.control (index);
    auto* counter = new RepaintCounter (*control);
    control->setCachedComponentImage (counter);
    auto& pitch = *rig.keyboard().pitchWheel;
    auto* pitchCounter = new RepaintCounter (pitch);
    pitch.setCachedComponentImage (pitchCounter);
    counter->requests = pitchCounter->requests = 0;   // installing them asked for one
    const int stored = m.getParameterValue (index);

    for (int i = 0; i < 50; ++i)
    {
        post (rig, makeParameterChanged (index, i));
        post (rig, makeCommand (CommandFamily::EditBufferChanged));
        post (rig, makeCommand (CommandFamily::PitchBend, 0, (uint32_t) (i * 128)));
    }

    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (control->shownValue, stored);
    EXPECT_EQ (counter->requests, 1) << "one refresh";
    EXPECT_FLOAT_EQ (pitch.value, 49.0f);
    EXPECT_LE (pitchCounter->requests, 1);

    // Values after the last refresh: the last of each shows, once.
    counter->requests = 0;
    post (rig, makeCommand (CommandFamily::EditBufferChanged));

    for (int i = 0; i < 50; ++i)
        post (rig, makeParameterChanged (index, 60 + i % 7));

    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (control->shownValue, 60 + 49 % 7);
    EXPECT_EQ (counter->requests, 2) << "the refresh and the last value";
}

// Collapsing keeps what depends on order: the status texts in turn, the
// digit keys, a value shown after the page's refresh, and everything the
// overflow's RefreshAll leaves around it.
TEST (CommandHandling, ADrainKeepsTheCodesWhoseOrderMatters)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    auto& m = rig.model();
    const int index = 188;
    const int stored = m.getParameterValue (index);
    const int other = stored == 40 ? 41 : 40;

    // Status: the last one stands, whichever kind it is.
    post (rig, makeCommand (CommandFamily::GlobalsReceived));
    post (rig, makeCommand (CommandFamily::GlobalsRequested));
    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (rig.keyboard().statusText, "OFF-LINE");
    post (rig, makeCommand (CommandFamily::GlobalsRequested));
    post (rig, makeCommand (CommandFamily::GlobalsReceived));
    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (rig.keyboard().statusText, "DSI:  PROPHET 12 MDL ON-LINE");

    // A RefreshAll, then a value, then an EditBufferChanged, then a value:
    // the page ends as if each had been handled in turn.
    const int later = findHostKnob (rig).parameterIndex;
    const int laterValue = rig.control (later)->shownValue == 50 ? 51 : 50;
    post (rig, makeCommand (CommandFamily::RefreshAll));
    post (rig, makeParameterChanged (index, other));
    post (rig, makeCommand (CommandFamily::EditBufferChanged));
    post (rig, makeParameterChanged (later, laterValue));
    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (rig.control (index)->shownValue, stored);
    EXPECT_EQ (rig.control (later)->shownValue, laterValue);

    // Digit keys in turn: the last one's section is in view.
    postKey (rig, KeyCommandNumber::digitBase + 8);
    post (rig, makeCommand (CommandFamily::EditBufferChanged));
    postKey (rig, KeyCommandNumber::digitBase + 9);
    post (rig, makeCommand (CommandFamily::EditBufferChanged));
    ASSERT_TRUE (rig.drainScreen());
    EXPECT_TRUE (shows (rig, 14));
    EXPECT_EQ (rig.section (14).getX(), 0);
}

// Program changes from the synthesizer's port far faster than the window
// drains them (a MIDI feedback loop): the window keeps up and ends on the
// last one, every control showing it.
TEST (CommandHandling, AFloodOfProgramChangesEndsShowingTheLastProgram)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();

    constexpr int count = 1500;
    const int last = (count - 1) % 98 + 1;

    for (int i = 0; i < count; ++i)
        rig.synth.sendProgramChange (i % 98 + 1);

    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.model().getCurrentFlatProgram() == last; }));
    rig.settle();
    ASSERT_TRUE (rig.drainScreen());
    expectPageShows (rig, last);
}
