/*
 * Drives the low-pass envelope graph with real mouse events in a window and follows each drag to
 * the simulated synthesizer. LowPassEnvelope stands in for the section panel. On each
 * valuesDragged code it copies the graph's values into the four stage controls, and after commands
 * are delivered it copies the controls' shown values back into the graph. EnvelTest starts every
 * stage at 30. A test drags a handle, pumps until the released code arrives, delivers the returned
 * commands and settles the rig. It then checks the model values, the NRPNs, the controls and the
 * graph.
 */
#include <algorithm>
#include "ControlFixture.h"
#include "Envel.h"

using namespace WindowTest;

namespace
{
// The low-pass filter's envelope graph with its four controls (7..10), joined
// as the section panel joins them: a drag edits the controls, the values come
// back to the graph when their codes return.
struct LowPassEnvelope : public juce::ChangeListener
{
    // Controls 7 to 10 of section type 3 are made in attack, decay, sustain and release order;
    // stages keeps that order, which changeListenerCallback and showReturned index by.
    LowPassEnvelope (std::function<QmsCont& (int)> makeControl, VarnixAudioProcessor* processor, juce::Component& panel)
        : graph (processor)
    {
        for (int n = 0; n < 4; ++n)
            stages.push_back (&makeControl (7 + n));

        graph.section = 3;
        graph.setBounds (426, 46, 226, 82);
        panel.addAndMakeVisible (graph);
        // The listener is removed again in the destructor, before the graph member itself is
        // destroyed.
        graph.addChangeListener (this);
    }

    ~LowPassEnvelope() override { graph.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        // Every code is kept in order, so a test can check a whole gesture, such as grabbed
        // followed by released.
        codes.push_back (graph.changeCode);

        if (graph.changeCode == EnvelChangeCode::valuesDragged)
        {
            const int values[] { (int) graph.attack, (int) graph.decay, (int) graph.sustain, (int) graph.release };

            // All four stages get a value on each drag event, unchanged ones included.
            for (int n = 0; n < 4; ++n)
                stages[(size_t) n]->setUserValue (values[n], false);
        }
    }

    // The command handler's part: controls and graph show what came back.
    void showReturned (const std::function<void()>& deliver)
    {
        // Delivery comes first, so shownValue already holds the returned values when the graph
        // reads them.
        deliver();

        for (int n = 0; n < 4; ++n)
            graph.setValue (n, stages[(size_t) n]->shownValue);
    }

    // corner is in unscaled graph units; scaling it gives the graph's own pixels, which the mouse
    // helpers expect.
    juce::Point<float> cornerOnScreen (int n) const { return graph.corner (n) * graph.scale; }

    Envel graph;
    std::vector<QmsCont*> stages;
    std::vector<int> codes;
};
}

class EnvelTest : public ControlFixture
{
protected:
    EnvelTest()
        : envelope ([this] (int control) -> QmsCont& { return make (3, control); }, rig.processor.get(), panel)
    {
        // Model, controls and graph all start at 30, as from the synthesizer.
        for (auto* stage : envelope.stages)
            rig.processor->parameterChanged (stage->dataIndex, 30, true, false, true);

        // forgetSent drops what this setup sent, so the NRPN checks see only what the test's drag
        // sends.
        envelope.showReturned ([this] { deliverCommands(); });
        rig.forgetSent();
    }

    void dragAndSettle (juce::Point<float> from, juce::Point<float> by)
    {
        envelope.codes.clear();
        drag (envelope.graph, from, from + by, 6);
        // Change broadcasts arrive as messages, so the loop runs until the released code closes
        // the gesture.
        pumpUntil ([this] { return ! envelope.codes.empty() && envelope.codes.back() == EnvelChangeCode::released; });
        envelope.showReturned ([this] { deliverCommands(); });
        rig.settle();
    }

    int lastNrpnValue (int number) const
    {
        // Stays -1 when no NRPN of that number arrived; otherwise the last one received wins.
        int value = -1;
        for (const auto& n : rig.synth.getReceivedNrpn())
            if (n.number == number)
                value = n.value;
        return value;
    }

    LowPassEnvelope envelope;
};

TEST_F (EnvelTest, AttackHandleDraggedRightReachesTheSynthesizer)
{
    const auto peak = envelope.cornerOnScreen (1);
    dragAndSettle (peak, { 15.0f, 0.0f });

    // Stage 0 shows 40 as well, so parameter 180 is the attack: 15 pixels to the right takes it
    // from 30 to 40.
    EXPECT_EQ (rig.model().getParameterValue (180), 40);
    EXPECT_EQ (lastNrpnValue (117), 40);
    EXPECT_EQ (envelope.stages[0]->shownValue, 40);
    EXPECT_EQ (envelope.graph.attack, 40.0f);
    EXPECT_EQ (envelope.stages[1]->shownValue, 30);
}

TEST_F (EnvelTest, SustainHandleDraggedUpRises)
{
    // The point halfway between corners 2 and 3 is the plateau, which holds both the decay's end
    // and the sustain level.
    const auto plateau = (envelope.cornerOnScreen (2) + envelope.cornerOnScreen (3)) / 2.0f;
    dragAndSettle (plateau, { 0.0f, -15.0f });

    EXPECT_EQ (rig.model().getParameterValue (188), 40);
    EXPECT_EQ (lastNrpnValue (ParameterTable::get().getNrpn (188)), 40);
    EXPECT_EQ (rig.model().getParameterValue (184), 30) << "decay stays: no sideways move";
}

// Sideways the plateau is the decay's end, upwards the sustain level: a
// diagonal drag moves both, each drag event reporting once for the two.
TEST_F (EnvelTest, DiagonalPlateauDragChangesDecayAndSustainWithOneCodePerMove)
{
    const auto plateau = (envelope.cornerOnScreen (2) + envelope.cornerOnScreen (3)) / 2.0f;
    dragAndSettle (plateau, { 15.0f, -15.0f });

    EXPECT_EQ (rig.model().getParameterValue (184), 40);
    EXPECT_EQ (rig.model().getParameterValue (188), 40);
    EXPECT_EQ (rig.model().getParameterValue (180), 30) << "attack stays";
    EXPECT_EQ (rig.model().getParameterValue (192), 30) << "release stays";

    EXPECT_EQ (envelope.codes.back(), EnvelChangeCode::released);
    // The enum code is cast to int to match the element type of codes.
    const auto moves = std::count (envelope.codes.begin(), envelope.codes.end(), (int) EnvelChangeCode::valuesDragged);
    EXPECT_GE (moves, 1);
    // The drag moves in 6 steps, so more than 6 valuesDragged codes would mean one drag event
    // reported twice.
    EXPECT_LE (moves, 6) << "never more than one code per drag event";
}

TEST_F (EnvelTest, ValuesStayInsideTheirRange)
{
    // Drags far past either end check the clamping: attack falls to 0, release rises to 127, and
    // sustain falls to 0 when dragged down (positive y points down).
    dragAndSettle (envelope.cornerOnScreen (1), { -100.0f, 0.0f });
    EXPECT_EQ (envelope.graph.attack, 0.0f);

    dragAndSettle (envelope.cornerOnScreen (4), { 400.0f, 0.0f });
    EXPECT_EQ (envelope.graph.release, 127.0f);
    EXPECT_EQ (rig.model().getParameterValue (192), 127);

    const auto plateau = (envelope.cornerOnScreen (2) + envelope.cornerOnScreen (3)) / 2.0f;
    dragAndSettle (plateau, { 0.0f, 300.0f });
    EXPECT_EQ (envelope.graph.sustain, 0.0f);
}

TEST_F (EnvelTest, VerticalDragOfAttackChangesNothing)
{
    dragAndSettle (envelope.cornerOnScreen (1), { 0.0f, 30.0f });
    EXPECT_EQ (envelope.codes, (std::vector<int> { EnvelChangeCode::handleGrabbed, EnvelChangeCode::released }));
    EXPECT_TRUE (rig.synth.getReceivedNrpn().empty());
}

TEST_F (EnvelTest, SmallOrRightClickAsksForZoomAndGrabsNothing)
{
    // pump (200) gives any timer a release might start time to fire; the codes must still hold
    // only zoomRequested.
    rightClick (envelope.graph, envelope.cornerOnScreen (1));
    pump (200);
    EXPECT_EQ (envelope.codes, std::vector<int> { EnvelChangeCode::zoomRequested }) << "a right release starts no timer";

    envelope.graph.scale = 0.5f;
    // These bounds are half of the usual 426, 46, 226, 82; at this size a left press asks for zoom
    // and leaves the attack at 30.
    envelope.graph.setBounds (213, 23, 113, 41);
    dragAndSettle (envelope.cornerOnScreen (1), { 15.0f, 0.0f });
    EXPECT_EQ (envelope.codes, (std::vector<int> { EnvelChangeCode::zoomRequested, EnvelChangeCode::released }));
    EXPECT_EQ (envelope.graph.attack, 30.0f);
}

TEST_F (EnvelTest, HandleZonesScaleWithTheGraph)
{
    auto& graph = envelope.graph;
    graph.scale = 1.5f;
    graph.setBounds (0, 0, 339, 123);   // a size change recomputes the outline

    const auto end = graph.corner (4) * 1.5f;   // the release end at (87.8, 70) unscaled
    // At scale 1.5 the release end's zone takes points 10 pixels above and below it, but not 11
    // above.
    EXPECT_EQ (graph.handleAt ({ (int) end.x, (int) (end.y - 10.0f) }), Envel::releaseEnd);
    EXPECT_EQ (graph.handleAt ({ (int) end.x, (int) (end.y + 10.0f) }), Envel::releaseEnd);
    EXPECT_EQ (graph.handleAt ({ (int) end.x, (int) (end.y - 11.0f) }), Envel::none);
    // The outline's bottom is 70 unscaled, which is 105 at this scale.
    EXPECT_EQ (graph.getOutline().getBounds().getBottom(), 70.0f * 1.5f);
}
