/*
 * Builds and lays out one synthesizer section panel: a QmsCont for each row the control table
 * lists for the section type, plus the displays only that type has. Those are touch sliders and a
 * pad, shape icons, an envelope, or two split-key strips. Unscaled bounds are kept in x, y, width
 * and height, and placeAtScale turns them into pixels after setGroupBounds, setScale and
 * setAbModeExpanded change them. The panel listens to its controls and displays and is painted
 * through a cached image.
 */
#include "GroupClass.h"

#include "ControlSpecTable.h"
#include "Envel.h"
#include "P_Pad.h"
#include "P_Slider.h"
#include "QmsCont.h"
#include "SectionTable.h"
#include "ShapeClass.h"
#include "VarnixAudioProcessor.h"
#include "ZoneKeyClass.h"
#include "ZoneKeyClassB.h"

namespace Displays = SectionTable::Displays;
namespace AbMode = SectionTable::AbMode;

// Gives the title of a section type, as the section table defines it.
juce::String groupTitle (int type)
{
    return SectionTable::titleOf (type);
}

GroupClass::GroupClass (VarnixAudioProcessor* owner, int sectionType, int layerNumber)
    : processor (owner), type (sectionType), layer (layerNumber)
{
    jassert (processor != nullptr);

    // The panel and its children are drawn into a cached image, which is redrawn only when
    // something in it repaints.
    setBufferedToImage (true);
    setOpaque (true);

    buildControls();
    buildDisplays();

    for (auto* c : controls)
    {
        c->setVisible (true);
        c->addListener (this);
    }
}

GroupClass::~GroupClass() = default;

void GroupClass::buildControls()
{
    // Controls keep the table's row order. setAbModeExpanded relies on this, treating the first
    // control as the split control and the second as the mode control.
    for (const auto& row : ControlSpecTable::rowsOf (type))
    {
        auto* c = controls.add (std::make_unique<QmsCont> (processor, layer));
        addChildComponent (c);
        c->setup (row.spec);
        c->knobKind = row.knobKind;
    }
}

void GroupClass::buildDisplays()
{
    auto& model = processor->model;

    const auto addDisplay = [this] (juce::Component& display, juce::Rectangle<int> bounds, bool visible)
    {
        display.setBounds (bounds);
        addChildComponent (display);
        display.setVisible (visible);
    };

    switch (type)
    {
        case SectionTable::sliders:
            touchSlider1 = std::make_unique<P_Slider> (&model, 1);
            touchSlider2 = std::make_unique<P_Slider> (&model, 2);
            pad = std::make_unique<P_Pad> (&model);
            addDisplay (*touchSlider1, Displays::slider1.unscaled(), true);
            addDisplay (*touchSlider2, Displays::slider2.unscaled(), true);
            addDisplay (*pad, Displays::pad.unscaled(), true);

            // They never broadcast; listened to like every display all the same.
            touchSlider1->addChangeListener (this);
            touchSlider2->addChangeListener (this);
            pad->addChangeListener (this);
            break;

        case SectionTable::oscillators:
            for (size_t n = 0; n < shapeIcons.size(); ++n)
            {
                shapeIcons[n] = std::make_unique<ShapeClass> (Displays::shapeIconY[n]);
                shapeIcons[n]->setScale (1.0f);
                addAndMakeVisible (*shapeIcons[n]);
            }
            break;

        case SectionTable::lowPassFilter:
        case SectionTable::amplifier:
        case SectionTable::envelope3:
        case SectionTable::envelope4:
            envelope = std::make_unique<Envel> (processor);
            envelope->section = type;
            // The envelope is built at envelopeBuilt, and setScale later moves it to
            // envelopeScaled.
            addDisplay (*envelope, Displays::envelopeBuilt.unscaled(), true);
            envelope->addChangeListener (this);
            break;

        case SectionTable::abMode:
            smallSplitStrip = std::make_unique<ZoneKeyClass>();
            addDisplay (*smallSplitStrip, Displays::smallStripBuilt.unscaled(), true);
            smallSplitStrip->addChangeListener (this);

            largeSplitStrip = std::make_unique<ZoneKeyClassB>();
            largeSplitStrip->scale = 1.0f;
            // Only one strip shows at a time; the large one stays hidden until the panel is
            // expanded.
            addDisplay (*largeSplitStrip, Displays::largeStrip.unscaled(), false);
            largeSplitStrip->addChangeListener (this);
            break;

        default:
            break;
    }
}

//==============================================================================
void GroupClass::setGroupBounds (int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    placeAtScale();
}

void GroupClass::placeAtScale()
{
    // The app bar height is added after scaling, so it stays the same at any scale: an unscaled y
    // of 100 at scale 1.5 sits 150 px below the bar.
    setBounds ((int) ((float) x * scale), (int) ((float) y * scale + (float) SectionTable::appBarHeight),
               (int) ((float) width * scale), (int) ((float) height * scale));
}

void GroupClass::setScale (float newScale)
{
    scale = newScale;

    for (auto* c : controls)
        c->setScale (scale);

    // Each case dereferences, without a null check, the displays that buildDisplays made for the
    // same type.
    switch (type)
    {
        case SectionTable::sliders:
            for (auto* slider : { touchSlider1.get(), touchSlider2.get() })
                slider->scale = scale;

            pad->scale = scale;
            touchSlider1->setBounds (Displays::slider1.scaled (scale));
            touchSlider2->setBounds (Displays::slider2.scaled (scale));
            pad->setBounds (Displays::pad.scaled (scale));
            break;

        case SectionTable::oscillators:
            for (auto& icon : shapeIcons)
                icon->setScale (scale);
            break;

        case SectionTable::lowPassFilter:
        case SectionTable::amplifier:
        case SectionTable::envelope3:
        case SectionTable::envelope4:
            envelope->scale = scale;
            envelope->setBounds (Displays::envelopeScaled.scaled (scale));
            break;

        // The large strip is left as it was built, at scale 1 and at its largeStrip bounds.
        case SectionTable::abMode:
            // The strip keeps its own small scale, whatever the panel's.
            smallSplitStrip->scale = Displays::smallStripScale;
            smallSplitStrip->setBounds (Displays::smallStripScaled.unscaled());
            break;

        default:
            break;
    }

    // This call comes last because placeAtScale reads the new scale.
    placeAtScale();
}

void GroupClass::setAbModeExpanded (bool expanded)
{
    if (type != SectionTable::abMode)
        return;

    const auto& form = expanded ? AbMode::zoomed : AbMode::small;

    if (expanded)
    {
        smallSplitStrip->setVisible (false);

        // The key is copied only from the small strip to the large one, and only when it differs;
        // nothing is copied back on collapse.
        if (largeSplitStrip->lastKey != smallSplitStrip->key)
            largeSplitStrip->setKey (smallSplitStrip->key);

        largeSplitStrip->setVisible (true);
    }
    else
    {
        largeSplitStrip->setVisible (false);
        // Collapsing puts the small strip at the small layout's bounds, replacing the bounds
        // setScale gave it.
        smallSplitStrip->setBounds (form.smallStrip.unscaled());
        smallSplitStrip->setVisible (true);
    }

    controls[0]->setPosition (form.splitControl.x, form.splitControl.y);
    controls[1]->setPosition (form.modeControl.x, form.modeControl.y);
    width = form.width;
    height = form.height;
    // Both layouts share one position; only the size changes.
    x = AbMode::position.x;
    y = AbMode::position.y;
    placeAtScale();
}

//==============================================================================
QmsCont* GroupClass::findControl (int dataIndex) const noexcept
{
    // A linear search: the first control with that index wins, and the result is nullptr when none
    // has it.
    for (auto* c : controls)
        if (c->dataIndex == dataIndex)
            return c;

    return nullptr;
}

void GroupClass::showLatestSliders()
{
    // Only a sliders panel has these displays; any other type returns at once.
    if (touchSlider1 == nullptr || touchSlider2 == nullptr || pad == nullptr)
        return;

    auto& m = processor->model;

    // Each check compares a latest value with the stored one. A new press is shown on slider 1 at
    // its stored position, and a new position of either slider is shown with the stored press.
    if (m.latestSliderPress.load() != m.sliderPress.load())
        touchSlider1->showPosition (m.slider1, m.latestSliderPress);

    if (m.latestSlider1.load() != m.slider1.load())
        touchSlider1->showPosition (m.latestSlider1, m.sliderPress);

    if (m.latestSlider2.load() != m.slider2.load())
        touchSlider2->showPosition (m.latestSlider2, m.sliderPress);

    // Also after a strip drag, which showed its own value already.
    touchSlider1->followPressure();
    touchSlider2->followPressure();
    pad->followSliders();
}

P_Slider* GroupClass::getTouchSlider (int number) const noexcept
{
    // Any number other than 1 or 2 gives null, and so does any panel that is not a sliders panel,
    // since its pointers stay empty.
    return number == 1 ? touchSlider1.get() : number == 2 ? touchSlider2.get() : nullptr;
}

ShapeClass* GroupClass::getShapeIcon (int oscillator) const noexcept
{
    // An out-of-range index gives null. Outside an oscillators panel the entries are empty, so any
    // index gives null.
    return juce::isPositiveAndBelow (oscillator, (int) shapeIcons.size()) ? shapeIcons[(size_t) oscillator].get()
                                                                         : nullptr;
}
