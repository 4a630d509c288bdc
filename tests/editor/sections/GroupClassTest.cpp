/*
 * Checks GroupClass, the panel for one synthesizer section, against the control spec table and on
 * a SectionFixture page fed by a simulated synthesizer. Tests build panels by type and layer,
 * drive them with clicks, drags, direct calls and incoming NRPNs, then read back the model, the
 * controls' shown values, the NRPNs sent, repaint requests and snapshots. Incoming values reach
 * panels only after settleAndDeliver, so such checks poll with pumpUntil. Two pixel helpers count
 * light pixels in an area and exact colour matches in a whole picture; nrpnOf maps a parameter
 * index to its NRPN through the parameter table.
 */
#include "ControlSpecTable.h"
#include "Envel.h"
#include "RepaintRecorder.h"
#include "SectionFixture.h"
#include "ShapeClass.h"
#include "ZoneKeyClass.h"
#include "ZoneKeyClassB.h"

using namespace WindowTest;

namespace
{
int nrpnOf (int parameterIndex) { return ParameterTable::get().getNrpn (parameterIndex); }

// Light pixels (text) inside an area of a picture.
int lightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    // A pixel counts as text when its brightness exceeds 0.6, which the dark panel fill stays
    // below.
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                ++count;

    return count;
}

int pixelsOfColour (const juce::Image& image, juce::Colour colour)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == colour)
                ++count;

    return count;
}
}

using GroupClassTest = SectionFixture;

TEST_F (GroupClassTest, EachTypeBuildsItsControlsAndDisplaysAndTheEmptyTypesNothing)
{
    int total = 0;

    // Types -1 and 16 to 19 have no rows and must build nothing; only type 0 is built on layer 0.
    for (int type = -1; type <= 19; ++type)
    {
        SCOPED_TRACE ("type " + juce::String (type));
        GroupClass panel (rig.processor.get(), type, type == 0 ? 0 : 1);
        const auto rows = ControlSpecTable::rowsOf (type);
        ASSERT_EQ (panel.getControls().size(), rows.size());
        total += rows.size();

        for (int n = 0; n < rows.size(); ++n)
        {
            EXPECT_EQ (panel.getControls()[n]->dataIndex, rows[n].spec.dataIndex);
            EXPECT_EQ (panel.getControls()[n]->knobKind, rows[n].knobKind);
            EXPECT_TRUE (panel.getControls()[n]->isVisible());
        }

        // Only these four types own an envelope graph, and each graph records its own section
        // type.
        const bool hasEnvelope = type == 3 || type == 5 || type == 9 || type == 10;
        EXPECT_EQ (panel.getTouchSlider (1) != nullptr, type == 0);
        EXPECT_EQ (panel.getTouchSlider (2) != nullptr, type == 0);
        EXPECT_EQ (panel.getPad() != nullptr, type == 0);
        EXPECT_EQ (panel.getShapeIcon (3) != nullptr, type == 1);
        EXPECT_EQ (panel.getEnvelope() != nullptr, hasEnvelope);
        EXPECT_EQ (panel.getSmallSplitStrip() != nullptr, type == 15);
        EXPECT_EQ (panel.getLargeSplitStrip() != nullptr, type == 15);

        if (hasEnvelope)
            EXPECT_EQ (panel.getEnvelope()->section, type);
    }

    // The controls of all types from -1 to 19 add up to 248.
    EXPECT_EQ (total, 248);
    EXPECT_EQ (groupTitle (5), "VOLTAGE CONTROLLED AMPLIFIER");
    EXPECT_EQ (groupTitle (16), "");
}

TEST_F (GroupClassTest, ARightClickOrAClickWhileShownSmallAsksToZoomAndAPlainClickDoesNot)
{
    auto& panel = page.add (SectionTable::lowPassFilter, 0);
    auto& knob = *panel.getControls()[0];
    const auto background = at (680, 20);

    // Change messages sent before one delivery arrive as one: count each alone.
    int expected = 0;
    // Runs an action, raises the expected count, then waits until the page has seen that many zoom
    // requests; returns false if the count never gets there.
    const auto asksToZoom = [&] (std::function<void()> action)
    {
        action();
        ++expected;
        return pumpUntil ([&] { return page.zoomRequestsOf (panel) == expected; });
    };

    EXPECT_TRUE (asksToZoom ([&] { rightClick (knob, knob.getLocalBounds().getCentre().toFloat()); }));
    EXPECT_TRUE (asksToZoom ([&] { rightClick (panel, background); }));
    EXPECT_TRUE (asksToZoom ([&] { rightClick (*panel.getEnvelope(), at (100, 10)); }));

    click (panel, background);
    pump (80);
    EXPECT_EQ (page.zoomRequestsOf (panel), expected) << "a left click at scale 1 does nothing";

    // At half scale the background point is halved to stay over the same spot, and a plain left
    // click now asks to zoom too.
    panel.setScale (0.5f);
    EXPECT_TRUE (asksToZoom ([&] { click (panel, background / 2.0f); }));
    EXPECT_TRUE (asksToZoom ([&] { click (knob, knob.getLocalBounds().getCentre().toFloat()); }));
    // No click here, zoom or not, may send a parameter to the synthesizer.
    EXPECT_TRUE (rig.synth.getReceivedNrpn().empty());
}

TEST_F (GroupClassTest, AShapeFromTheSynthesizerBendsItsIconByItsOwnOscillatorsShapeMod)
{
    auto& oscillators = page.add (SectionTable::oscillators, 0);
    page.showEditBuffer();

    const int shapeMods[] { 10, 90, 40, 127 };

    // Parameters 28 to 31 carry the four shape mods; by the icon rule used below, (index - 12) %
    // 16, they map to icons 0 to 3.
    for (int n = 0; n < 4; ++n)
        rig.synth.turnNrpn (nrpnOf (28 + n), shapeMods[n]);

    rig.synth.turnNrpn (nrpnOf (13), 3);   // oscillator 2's shape
    // settleAndDeliver runs inside the poll so each pass lets the synthesizer's messages reach the
    // panel; parameter 13 maps to icon (13 - 12) % 16 = 1.
    ASSERT_TRUE (pumpUntil ([&] { settleAndDeliver(); return oscillators.getShapeIcon (1)->getShape() == 3; }));

    auto& icon = *oscillators.getShapeIcon (1);
    // Control 17 and icon 1 both show 90, the second shape mod, not the value of any other
    // oscillator.
    EXPECT_EQ (oscillators.getControls()[17]->shownValue, 90);
    EXPECT_EQ (icon.getShapeMod(), 90);

    ShapeClass expected (0);
    expected.setShape (3);
    expected.setShapeMod (90);
    const auto picture = icon.getPicture(), reference = expected.getPicture();

    // The icon must match, pixel for pixel, a fresh icon given the same shape and modulation.
    for (int y = 0; y < ShapeClass::pictureHeight; ++y)
        for (int x = 0; x < ShapeClass::pictureWidth; ++x)
            ASSERT_EQ (picture.getPixelAt (x, y), reference.getPixelAt (x, y)) << x << ", " << y;

    // The other icons keep their own modulation.
    EXPECT_EQ (oscillators.getShapeIcon (0)->getShapeMod(), 10);
    EXPECT_EQ (oscillators.getShapeIcon (3)->getShapeMod(), 127);
    EXPECT_TRUE (rig.synth.getReceivedNrpn().empty()) << "values from the synthesizer are not sent back";
}

TEST_F (GroupClassTest, DraggingAnEnvelopeGraphEditsItsOwnPanelsFourControls)
{
    struct Case
    {
        int type, layer, firstControl, attackIndex;
        int x, y;
    };

    // Each case places its panel at its own x and y so all four fit on the page; the layer-1
    // panel's attack index is 512 above 182.
    const Case cases[] {
        { SectionTable::lowPassFilter, 0, 7, 180, 0, 0 },
        { SectionTable::envelope3, 1, 3, 512 + 182, 700, 0 },
        { SectionTable::amplifier, 0, 3, 181, 0, 170 },
        { SectionTable::envelope4, 0, 3, 183, 700, 170 },
    };

    for (const auto& c : cases)
    {
        auto& panel = page.add (c.type, c.layer, c.x, c.y);

        // Sets the four stages, at the attack index plus 0, 4, 8 and 12, to 30 through the
        // processor.
        for (int stage = 0; stage < 4; ++stage)
            rig.processor->parameterChanged (c.attackIndex + 4 * stage, 30, true, false, true);
    }

    settleAndDeliver();
    // Clears what the setup sent, so the NRPNs checked below come only from the drag.
    forgetAll();

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + juce::String (c.type) + " layer " + juce::String (c.layer));
        auto& panel = *page.find (c.type, c.layer);
        auto& graph = *panel.getEnvelope();
        ASSERT_EQ (graph.attack, 30.0f);

        // corner (1) is in unscaled graph units; times the graph's scale it becomes the peak's
        // pixel position.
        const auto peak = graph.corner (1) * graph.scale;
        // Dragging the peak 15 px right in six steps raises the attack from 30 to 40.
        drag (graph, peak, peak + juce::Point<float> (15.0f, 0.0f), 6);
        ASSERT_TRUE (pumpUntil ([&] { settleAndDeliver(); return graph.attack == 40.0f; }));

        EXPECT_EQ (rig.model().getParameterValue (c.attackIndex), 40);
        EXPECT_EQ (panel.getControls()[c.firstControl]->shownValue, 40);
        EXPECT_EQ (panel.getControls()[c.firstControl]->label, "Attack");
        EXPECT_EQ (panel.getControls()[c.firstControl + 3]->label, "Release");
        EXPECT_EQ (nrpnValues (nrpnOf (c.attackIndex)).back(), 40);

        // Stages 1 to 3 sit 4, 8 and 12 above the attack and must send nothing.
        for (int stage = 1; stage < 4; ++stage)
            EXPECT_TRUE (nrpnValues (nrpnOf (c.attackIndex + 4 * stage)).empty()) << "only the attack moved";

        forgetAll();
    }
}

TEST_F (GroupClassTest, TheTitleBarShowsTheLayerTagOnlyForItsTypes)
{
    struct Case
    {
        int type, layer;
        bool tagged;
    };

    const Case cases[] { { SectionTable::envelope3, 0, true }, { SectionTable::envelope3, 1, true },
                         { SectionTable::envelope4, 1, false }, { SectionTable::oscillators, 1, true },
                         { SectionTable::amplifier, 0, false }, { SectionTable::arpeggiator, 1, true } };

    // The 14 by 16 px area at the title bar's left where a layer tag would be drawn.
    const juce::Rectangle<int> tagArea { 4, 0, 14, 16 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (groupTitle (c.type)) + " layer " + juce::String (c.layer));
        auto& panel = page.add (c.type, c.layer);
        const auto picture = snapshot (panel);
        EXPECT_EQ (lightPixels (picture, tagArea) > 0, c.tagged);
        EXPECT_GT (lightPixels (picture, { picture.getWidth() / 2 - 30, 0, 60, 16 }), 0) << "the title";
        // A pixel near the top-right corner must have the title bar's colour.
        EXPECT_EQ (picture.getPixelAt (picture.getWidth() - 2, 2), juce::Colour (0xff700010));
        panel.setVisible (false);
    }
}

TEST_F (GroupClassTest, TheAbModePanelsSmallFormPaintsNoTitleAndItsZoomedFormAllItsLabels)
{
    auto& abMode = page.add (SectionTable::abMode, 0);
    abMode.setScale (1.0f);

    abMode.setAbModeExpanded (false);
    // The small form keeps the value knob at (216, 0) and paints no pixel of the title bar's
    // colour.
    EXPECT_EQ (abMode.getBounds(), juce::Rectangle<int> (667, 2, 260, 18));
    EXPECT_EQ (abMode.getSmallSplitStrip()->getBounds(), juce::Rectangle<int> (0, 3, 269, 18));
    EXPECT_EQ (abMode.getControls()[0]->getPosition(), juce::Point<int> (216, 0));
    EXPECT_EQ (pixelsOfColour (snapshot (abMode), juce::Colour (0xff700010)), 0);

    // Expanded, the panel grows to 600 by 100 at the same origin, swaps the small split strip for
    // the large one and moves its controls.
    abMode.setAbModeExpanded (true);
    EXPECT_EQ (abMode.getBounds(), juce::Rectangle<int> (667, 2, 600, 100));
    EXPECT_FALSE (abMode.getSmallSplitStrip()->isVisible());
    EXPECT_TRUE (abMode.getLargeSplitStrip()->isVisible());
    EXPECT_EQ (abMode.getControls()[0]->getPosition(), juce::Point<int> (537, 39));
    EXPECT_EQ (abMode.getControls()[1]->getPosition(), juce::Point<int> (24, 64));

    const auto picture = snapshot (abMode);
    EXPECT_GT (pixelsOfColour (picture, juce::Colour (0xff700010)), 0);

    // Each label must leave light pixels inside its own unscaled box.
    for (const auto& label : SectionTable::AbMode::labels)
        EXPECT_GT (lightPixels (picture, label.box.unscaled()), 0) << label.text;
}

TEST_F (GroupClassTest, ScalingPlacesThePanelAndItsDisplaysAtTheScaledBounds)
{
    for (float s : { 1.0f, 0.5f, 1.3f })
    {
        SCOPED_TRACE ("scale " + juce::String (s));
        // Truncates each of x, y, w and h after scaling: at 1.3, 1204 becomes 1565 and 160 becomes
        // 208.
        const auto scaled = [s] (int x, int y, int w, int h)
        { return juce::Rectangle<int> ((int) ((float) x * s), (int) ((float) y * s), (int) ((float) w * s), (int) ((float) h * s)); };

        GroupClass filter (rig.processor.get(), SectionTable::lowPassFilter, 0);
        filter.setGroupBounds (1204, 160, 700, 160);
        filter.setScale (s);
        // The 54 px downward shift is added after scaling and is the same at every scale.
        EXPECT_EQ (filter.getBounds(), scaled (1204, 160, 700, 160) + juce::Point<int> (0, 54));
        EXPECT_EQ (filter.getEnvelope()->getBounds(), scaled (426, 46, 226, 82));
        EXPECT_EQ (filter.getControls()[0]->getScale(), s);

        GroupClass sliders (rig.processor.get(), SectionTable::sliders, 0);
        sliders.setScale (s);
        EXPECT_EQ (sliders.getTouchSlider (2)->getBounds(), scaled (72, 60, 36, 130));
        EXPECT_EQ (sliders.getPad()->getBounds(), scaled (18, 210, 90, 90));
        EXPECT_EQ (sliders.getPad()->scale, s);

        GroupClass oscillators (rig.processor.get(), SectionTable::oscillators, 1);
        oscillators.setScale (s);
        EXPECT_EQ (oscillators.getShapeIcon (3)->getBounds(), scaled (214, 246, 36, 21));

        GroupClass abMode (rig.processor.get(), SectionTable::abMode, 0);
        abMode.setScale (s);
        // The small split strip keeps its bounds and its own 0.8 scale whatever scale the panel
        // gets.
        EXPECT_EQ (abMode.getSmallSplitStrip()->getBounds(), juce::Rectangle<int> (0, 0, 215, 14));
        EXPECT_EQ (abMode.getSmallSplitStrip()->scale, 0.8f);
    }
}

TEST_F (GroupClassTest, AValueRepaintsOnlyItsControlAndTheDisplaysBoundToIt)
{
    struct Case
    {
        int type, dataIndex;
        bool boundDisplay;
    };

    const Case cases[] { { SectionTable::lowPassFilter, 85, false },    // "Frequency" alone
                         { SectionTable::lowPassFilter, 184, true },    // "Decay" and the graph
                         { SectionTable::oscillators, 13, true },       // shape and icon 2
                         { SectionTable::oscillators, 30, true } };     // shape mod and icon 3

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + juce::String (c.type) + " byte " + juce::String (c.dataIndex));
        GroupClass panel (rig.processor.get(), c.type, 0);
        panel.setGroupBounds (0, 0, 950, 319);
        panel.setVisible (true);
        // Records the areas the panel asks to repaint from here on.
        auto& recorder = RepaintRecorder::install (panel);
        auto& control = *panel.findControl (c.dataIndex);

        panel.showParameterValue (control, 7);
        // The control's own bounds, plus the display bound to the same byte where the case has
        // one.
        juce::RectangleList<int> expected (control.getBoundsInParent());

        // Oscillator byte 13 maps to icon (13 - 12) % 16 = 1 and byte 30 to (30 - 12) % 16 = 2.
        if (c.type == SectionTable::lowPassFilter && c.boundDisplay)
            expected.add (panel.getEnvelope()->getBoundsInParent());
        else if (c.boundDisplay)
            expected.add (panel.getShapeIcon ((c.dataIndex - 12) % 16)->getBoundsInParent());

        juce::RectangleList<int> asked;
        for (auto area : recorder.areas)
            asked.add (area);

        // The union of requests must equal the expected area and each request lie inside it, so
        // requests may be split but never spill over.
        EXPECT_EQ (asked.getBounds(), expected.getBounds());
        for (auto area : recorder.areas)
            EXPECT_TRUE (expected.containsRectangle (area)) << area.toString();

        // The value already shown repaints nothing of the control.
        recorder.areas.clear();
        panel.showParameterValue (control, 7);
        for (auto area : recorder.areas)
            EXPECT_FALSE (area.intersects (control.getBoundsInParent()));
    }

    // A touch slider shown the values it shows asks for nothing.
    GroupClass sliders (rig.processor.get(), SectionTable::sliders, 0);
    sliders.setGroupBounds (0, 0, 130, 319);
    sliders.setVisible (true);
    auto& recorder = RepaintRecorder::install (sliders);
    // Showing slider 1 the model's own position and press asks for no repaint; moving slider 2 to
    // 50 asks for exactly its own bounds.
    sliders.getTouchSlider (1)->showPosition (rig.model().slider1, rig.model().sliderPress);
    EXPECT_TRUE (recorder.areas.isEmpty());
    sliders.getTouchSlider (2)->showPosition (50, 0);
    EXPECT_EQ (recorder.areas, juce::Array<juce::Rectangle<int>> { sliders.getTouchSlider (2)->getBoundsInParent() });
}
