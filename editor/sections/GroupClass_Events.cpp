#include "GroupClass.h"

#include "Envel.h"
#include "ParDes.h"
#include "QmsCont.h"
#include "SectionTable.h"
#include "ShapeClass.h"
#include "VarnixAudioProcessor.h"
#include "ZoneKeyClass.h"
#include "ZoneKeyClassB.h"

namespace Bound = SectionTable::Bound;

// A value outside the control's range (a byte from the synthesizer or a
// loaded program, such as a split point above C10) is shown as the control
// takes it, clamped: its text and the displays bound to it show that value too.
void GroupClass::showParameterValue (QmsCont& control, int value)
{
    value = juce::jlimit (control.minimum, control.maximum, value);
    control.setValue (value, ParDes::valueToText (control.displayKind, value));
    showInDisplays (control.dataIndex, value);
}

void GroupClass::showInDisplays (int dataIndex, int value)
{
    const auto inRun = [dataIndex] (int first, int count) { return dataIndex >= first && dataIndex < first + count; };
    constexpr int oscillators = 4;

    if (inRun (Bound::firstShape, oscillators))
    {
        // The icon bends the new shape by its own oscillator's "Shape Mod" as shown.
        const int n = dataIndex - Bound::firstShape;

        if (auto* icon = getShapeIcon (n))
        {
            icon->setShape (value);
            icon->setShapeMod (controls[Bound::firstShapeModControl + n]->shownValue);
        }
    }
    else if (inRun (Bound::firstShapeMod, oscillators))
    {
        if (auto* icon = getShapeIcon (dataIndex - Bound::firstShapeMod))
            icon->setShapeMod (value);
    }
    else if (inRun (Bound::firstAttack, 4 * Bound::envelopeRuns))
    {
        // Runs of four: attack, decay, sustain, release of the four envelopes;
        // each panel has one graph and is handed its own indexes only.
        if (envelope != nullptr)
            envelope->setValue ((dataIndex - Bound::firstAttack) / Bound::envelopeRuns, value);
    }
    else if (dataIndex == Bound::splitPoint && smallSplitStrip != nullptr)
    {
        smallSplitStrip->key = value;
        smallSplitStrip->repaint();

        if (largeSplitStrip->isVisible())
            largeSplitStrip->setKey (value);
    }
}

//==============================================================================
void GroupClass::requestZoom()
{
    sendChangeMessage();
}

void GroupClass::qmsContClicked (int)
{
    requestZoom();
}

void GroupClass::mouseDown (const juce::MouseEvent& e)
{
    if (scale < zoomThreshold || e.mods.isRightButtonDown())
        requestZoom();
}

void GroupClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (envelope != nullptr && source == envelope.get())
    {
        if (envelope->changeCode == EnvelChangeCode::zoomRequested)
            qmsContClicked (0);
        else if (envelope->changeCode == EnvelChangeCode::valuesDragged)
            takeEnvelopeDrag();
    }
    else if (smallSplitStrip != nullptr && source == smallSplitStrip.get())
    {
        requestZoom();
    }
    else if (largeSplitStrip != nullptr && source == largeSplitStrip.get())
    {
        takeSplitKey (largeSplitStrip->changeCode);
    }
}

void GroupClass::takeEnvelopeDrag()
{
    const int values[] { (int) envelope->attack, (int) envelope->decay, (int) envelope->sustain, (int) envelope->release };
    const int first = Bound::firstEnvelopeControl (type);

    for (int n = 0; n < 4; ++n)
        controls[first + n]->setUserValue (values[n], false);
}

void GroupClass::takeSplitKey (int changeCode)
{
    auto& splitControl = *controls[0];
    const int highest = juce::jmin (splitControl.maximum, SectionTable::AbMode::highestSplitKey);
    const int key = juce::jlimit (splitControl.minimum, highest, largeSplitStrip->key);

    if (changeCode == ZoneKeyChangeCode::keyChosen)
    {
        // Sent even when the control shows this key already: a drag preview shows it without sending it.
        processor->parameterChanged (layer * SectionTable::layerSize + splitControl.dataIndex, key,
                                     false /* end gesture now */, true /* send to synth */, true /* post command */);
    }
    else if (changeCode == ZoneKeyChangeCode::keyPreviewed)
    {
        splitControl.setValue (key, ParDes::valueToText (splitControl.displayKind, key));
    }
}
