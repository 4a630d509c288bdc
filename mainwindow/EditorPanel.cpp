/*
 * Builds the editor page. The top strip holds the app bar, menu button and program display. Below
 * it sit two layers of sections, one per slot in each layer, plus a scroll bar, a corner handle
 * and overlay images. Slot positions are copied from SectionTable into per-slot arrays. Scrolling
 * to an editor section takes that section's slot x as the start and places each slot relative to
 * it, showing only those whose left edge falls within the page. A change message from a section
 * zooms it, one from a dimmer unzooms, and one from the scroll bar scrolls.
 */
#include "EditorPanel.h"

#include "AppBar.h"
#include "AppSetBarBut.h"
#include "CorButton.h"
#include "GroupClass.h"
#include "GroupImg.h"
#include "HorScrollClass.h"
#include "LCD_Comp.h"
#include "MainArtNames.h"
#include "QmsBut.h"
#include "QmsLabel.h"
#include "SectionTable.h"
#include "VarnixAudioProcessor.h"
#include "WindowPlacement.h"
#include "WidgetArt.h"

namespace
{
const juce::Colour topStripColour { 0xff141414 };
const juce::Rectangle<int> namePlateArea { 926, 1, 165, 25 };
const juce::Rectangle<int> emblemArea { 1098, 3, 47, 23 };
// 0x9c out of 255, about 0.61 opacity, as on the bank panel's emblem.
constexpr float emblemOpacity = (float) 0x9c / 255.0f;

constexpr int menuButtonX = 6, menuButtonY = 4;
const juce::Point<int> programDisplayPosition { 44, 2 };

// Where the sections wait until the first scroll places them.
const juce::Rectangle<int> parkedLayerA { -2000, 20, 10, 10 };
const juce::Rectangle<int> parkedLayerB { -2000, 200, 10, 10 };
constexpr int hiddenX = -20000;
}

//==============================================================================
EditorPanel::EditorPanel (VarnixAudioProcessor* p) : processor (p)
{
    scrollBar = std::make_unique<HorScrollClass>();
    addChildComponent (*scrollBar);
    scrollBar->addChangeListener (this);
    scrollBar->setVisible (true);

    cornerHandle = std::make_unique<CorButton>();
    addChildComponent (*cornerHandle);
    cornerHandle->addChangeListener (this);
    cornerHandle->setVisible (true);

    // Must run before createSections(), because its scrollToSection(1) reads slotX.
    initGroupGeometry();

    namePlate = WidgetArt::get (MainArt::pageNamePlate);
    emblem = WidgetArt::get (MainArt::pageEmblem);

    appBar = std::make_unique<AppBar> (&model());
    addAndMakeVisible (*appBar);
    appBar->getChannelLabel().addChangeListener (this);
    appBar->showChannel (model().midiChannel);

    menuButton = std::make_unique<AppSetBarBut> (&model());
    menuButton->setTopLeftPosition (menuButtonX, menuButtonY);
    addAndMakeVisible (*menuButton);

    programDisplay = std::make_unique<LCD_Comp>();
    addChildComponent (*programDisplay);
    programDisplay->setTopLeftPosition (programDisplayPosition);
    programDisplay->setVisible (true);

    appBar->addSectionButtonListener (this);

    // Opaque holds because paint() fills the whole area: the top strip, then black below it.
    setBufferedToImage (true);
    setOpaque (true);

    createSections();
    // Runs after the sections, so the overlays, added later, sit in front of them.
    createOverlays();
}

EditorPanel::~EditorPanel()
{
    animator.cancelAllAnimations (false);
}

MidiCntrState& EditorPanel::model() const noexcept
{
    return processor->model;
}

void EditorPanel::createSections()
{
    for (int layer = 0; layer < 2; ++layer)
    {
        for (int slot = 0; slot < numSlots; ++slot)
        {
            auto& section = sections[(size_t) layer][(size_t) slot];
            section = std::make_unique<GroupClass> (processor, SectionTable::typeOf (slot, layer), layer);
            addChildComponent (*section);
        }
    }

    // Only slots up to lastScaledSlot get parked bounds and a listener; the AB MODE section gets
    // its listener separately below.
    for (int slot = 0; slot <= lastScaledSlot; ++slot)
    {
        for (int layer = 0; layer < 2; ++layer)
        {
            const auto parked = layer == 0 ? parkedLayerA : parkedLayerB;
            auto& section = getSection (slot, layer);
            section.setGroupBounds (parked.getX(), parked.getY(), parked.getWidth(), parked.getHeight());
            section.addChangeListener (this);
        }
    }

    scrollToSection (1);

    // AB MODE sits in the top strip at scale 1 in its small form; it is in
    // view from the start, so it paints from the start.
    auto& abMode = getSection (abModeSlot, 0);
    abMode.addChangeListener (this);
    // Re-applies its own scale before being shown, the same step placeSection takes for a section
    // coming into view.
    abMode.setScale (abMode.getScale());
    abMode.shown = true;
    abMode.setVisible (true);
    abMode.setScale (1.0f);
    abMode.setAbModeExpanded (false);
}

void EditorPanel::createOverlays()
{
    placeholder = std::make_unique<GroupImg> (0u);
    addChildComponent (*placeholder);

    for (auto& dimmer : dimmers)
    {
        dimmer = std::make_unique<GroupImg> (0x77000000u);
        addChildComponent (*dimmer);
        // Dimmers are listened to so that their change message unzooms; the flash is not listened
        // to.
        dimmer->addChangeListener (this);
    }

    flash = std::make_unique<GroupImg> (0x77000000u);
    addChildComponent (*flash);
}

void EditorPanel::initGroupGeometry()
{
    for (int slot = 0; slot < numSlots; ++slot)
    {
        const auto g = SectionTable::slotGeometry (slot);
        slotX[(size_t) slot] = g.x;
        slotLayerAY[(size_t) slot] = g.layerAY;
        slotLayerBY[(size_t) slot] = g.layerBY;
        slotWidth[(size_t) slot] = g.width;
        slotHeight[(size_t) slot] = g.height;
    }
}

float EditorPanel::getScale() const noexcept
{
    // Section 0 of layer A stands for the page's scale; setScale() sets it together with the other
    // scaled sections.
    return getSection (0, 0).getScale();
}

//==============================================================================
void EditorPanel::scrollToSection (int editorSection)
{
    const int startSlot = SectionTable::slotOfEditorSection (editorSection);

    // An editor section without a slot leaves every section where it is.
    if (startSlot < 0)
        return;

    const int start = slotX[(size_t) startSlot];
    const float scale = getScale();
    const int width = getWidth();

    for (int slot = 0; slot < numPlacedSlots; ++slot)
        placeSection (slot, start, scale, width);
}

// A section is in view when its left edge lies within the page; it may reach
// past the right edge.
void EditorPanel::placeSection (int slot, int start, float scale, int width)
{
    const auto i = (size_t) slot;
    const int offset = slotX[i] - start;
    // The test scales the offset, but the bounds below do not. With start 300, a slot at x 900,
    // scale 1.5 and width 1000, the offset is 600, and 600 x 1.5 = 900 is within 1000, so the slot
    // shows. Any slot left of the start has a negative offset and is hidden.
    const bool inView = offset >= 0 && (float) offset * scale <= (float) width;

    for (int layer = 0; layer < 2; ++layer)
    {
        auto& section = getSection (slot, layer);
        // Layer B has no sliders section: its slot 0 holds an empty panel.
        const bool shows = inView && SectionTable::typeOf (slot, layer) != SectionTable::emptyType;

        if (shows)
        {
            section.setScale (section.getScale());
            section.setVisible (true);
            section.shown = true;
        }
        else
        {
            section.setVisible (false);
            section.shown = false;
            section.setTopLeftPosition (hiddenX, section.getY());
        }

        // Shown or hidden, each section gets its unscaled offset and the y of its layer's row in
        // that slot.
        section.setGroupBounds (offset, layer == 0 ? slotLayerAY[i] : slotLayerBY[i], slotWidth[i], slotHeight[i]);
    }
}

void EditorPanel::setScale (float scale)
{
    // A zoomed section is unzoomed first, before the scales change under it.
    if (zoomed)
        unzoomGroup();

    model().editorScale = scale;

    for (int slot = 0; slot <= lastScaledSlot; ++slot)
        if (slot != abModeSlot)
            for (int layer = 0; layer < 2; ++layer)
                getSection (slot, layer).setScale (scale);

    // AB MODE is skipped by the loop above and is collapsed here after each scale change.
    getSection (abModeSlot, 0).setAbModeExpanded (false);
    WindowPlacement::keepAbove (*scrollBar);
    WindowPlacement::keepAbove (*cornerHandle);
}

//==============================================================================
void EditorPanel::paint (juce::Graphics& g)
{
    g.setColour (topStripColour);
    g.fillRect (0, 0, getWidth(), appBarHeight);
    g.setColour (juce::Colours::black);
    g.fillRect (0, appBarHeight, getWidth(), getHeight() - appBarHeight);

    g.setOpacity (1.0f);
    g.drawImage (namePlate, namePlateArea.toFloat());
    g.setOpacity (emblemOpacity);
    g.drawImage (emblem, emblemArea.toFloat());
}

void EditorPanel::resized()
{
    const int width = getWidth(), height = getHeight();
    appBar->setBounds (appBarX, 0, width - appBarX, appBarHeight);

    // A page no taller than the app bar has no room for the bottom row, so the scroll bar and
    // handle are hidden.
    if (height <= appBarHeight)
    {
        scrollBar->setVisible (false);
        cornerHandle->setVisible (false);
    }
    else
    {
        scrollBar->setBounds (0, height - scrollBarHeight, width - cornerWidth, scrollBarHeight);
        cornerHandle->setBounds (width - cornerWidth, height - scrollBarHeight, cornerWidth, scrollBarHeight);

        for (auto* c : { (juce::Component*) scrollBar.get(), (juce::Component*) cornerHandle.get() })
        {
            WindowPlacement::keepAbove (*c);
            c->setVisible (true);
        }
    }

    // Passed on even while the handle is hidden, because the handle computes each requested height
    // as this height plus its drag distance.
    cornerHandle->setPageSize (width, height);
}

//==============================================================================
GroupClass* EditorPanel::findSection (juce::ChangeBroadcaster* source) const noexcept
{
    for (const auto& layer : sections)
        for (const auto& section : layer)
            if (source == section.get())
                return section.get();

    return nullptr;
}

void EditorPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* section = findSection (source))
    {
        // Section clicks while zoomed are ignored; only a dimmer unzooms.
        if (! zoomed)
            zoomGroup (*section);

        return;
    }

    for (const auto& dimmer : dimmers)
        if (source == dimmer.get())
            return unzoomGroup();

    // The scroll bar's position names an app bar section button, and that button's id is the
    // editor section; with no such button nothing scrolls.
    if (source == scrollBar.get())
        if (auto* button = appBar->getSectionButton (scrollBar->position))
            scrollToSection (button->id);
}

void EditorPanel::qmsbutClicked (QmsBut* button)
{
    // Only section buttons scroll; other buttons reporting here are ignored.
    if (button != nullptr && appBar->isSectionButton (button))
        scrollToSection (button->id);
}
