/*
 * Builds the editor's top bar from SectionTable::Bar entries: a row of action buttons, the channel
 * label right after it, a row of section buttons, and a hidden window strip kept at a fixed
 * distance from the right edge. The bar acts on none of its buttons. Other components attach
 * listeners to them, and they read the press and drag positions the bar records once its change
 * message arrives.
 */
#include "AppBar.h"

#include "QmsBut.h"
#include "QmsLabel.h"
#include "SectionTable.h"
#include "WinMovCan.h"

namespace Bar = SectionTable::Bar;

namespace
{
// Places a button of a row at its position, with the bar's caption size.
void placeInRow (QmsBut& button, int position, const SectionTable::Box& cell)
{
    // Cells are of equal width, so position 3 in a row of 40 px cells starts at x 120.
    button.setup (cell.width * position, cell.y, cell.width, cell.height, true);
    button.fontHeight = Bar::captionFontHeight;
    button.setVisible (true);
}
}

AppBar::AppBar (MidiCntrState* m)
    : model (m)
{
    // Children first, so that the bar's own size places the window strip.
    buildSectionButtons();
    // The action buttons must be built before the label, because buildChannelLabel places it after
    // actionRowWidth, which this step sets.
    buildActionButtons();
    buildChannelLabel();

    windowStrip = std::make_unique<WinMovCan> (true, true);
    addChildComponent (*windowStrip);

    setSize (Bar::width, Bar::height);
}

AppBar::~AppBar() = default;

void AppBar::buildSectionButtons()
{
    for (const auto& entry : Bar::sectionButtons)
        addChildComponent (sectionButtons.add (std::make_unique<QmsBut> (entry.caption, entry.id, Bar::sectionButtonStyle)));

    for (int i = 0; i < sectionButtons.size(); ++i)
        placeInRow (*sectionButtons[i], i, Bar::sectionButton);
}

void AppBar::buildActionButtons()
{
    for (const auto& entry : Bar::actionButtons)
    {
        const int position = actionButtons.size();
        const juce::String caption (entry.caption);

        // A caption that is missing leaves its position at 0, and one that repeats keeps its last
        // position.
        if (caption == "FILE")
            filePosition = position;
        else if (caption == "EDIT")
            editPosition = position;
        else if (caption == "SEND")
            sendPosition = position;

        addChildComponent (actionButtons.add (std::make_unique<QmsBut> (caption, entry.id, Bar::actionButtonStyle)));
    }

    for (int i = 0; i < actionButtons.size(); ++i)
        placeInRow (*actionButtons[i], i, Bar::actionButton);

    actionRowWidth = Bar::actionButton.width * actionButtons.size();
}

void AppBar::buildChannelLabel()
{
    channelLabel = std::make_unique<QmsLabel>();
    channelLabel->setup ({}, "Arial", Bar::channelLabelFontHeight);
    channelLabel->look = 2;
    channelLabel->backgroundColour = juce::Colours::black;
    channelLabel->frameColour = juce::Colour (Bar::channelLabelBorder);
    channelLabel->setOpaque (true);
    // The label's x follows the action row, so adding or removing an action button moves it.
    channelLabel->setBounds (Bar::channelLabel.unscaled().withX (actionRowWidth + Bar::channelLabelGap));
    addAndMakeVisible (*channelLabel);
}

//==============================================================================
QmsBut* AppBar::getSectionButton (int position) const noexcept { return sectionButtons[position]; }
QmsBut* AppBar::getActionButton (int position) const noexcept { return actionButtons[position]; }
int AppBar::getNumSectionButtons() const noexcept { return sectionButtons.size(); }
int AppBar::getNumActionButtons() const noexcept { return actionButtons.size(); }

bool AppBar::isSectionButton (const QmsBut* button) const noexcept
{
    // Matches by pointer among this bar's own buttons, so null or a button that belongs elsewhere
    // gives false.
    return button != nullptr && sectionButtons.contains (button);
}

bool AppBar::isActionButton (const QmsBut* button) const noexcept
{
    return button != nullptr && actionButtons.contains (button);
}

void AppBar::addSectionButtonListener (qmsbutChangeListener* listener)
{
    // Only buttons that exist at the call get the listener. Both rows are built in the
    // constructor, so that covers all of them.
    for (auto* button : sectionButtons)
        button->addListener (listener);
}

void AppBar::addActionButtonListener (qmsbutChangeListener* listener)
{
    for (auto* button : actionButtons)
        button->addListener (listener);
}

void AppBar::showChannel (int channel)
{
    channelLabel->setText (Bar::channelPrefix + juce::String (channel));
}

//==============================================================================
void AppBar::mouseDown (const juce::MouseEvent& e)
{
    pressPosition = e.getPosition();
}

void AppBar::mouseDrag (const juce::MouseEvent& e)
{
    dragPosition = e.getPosition();
    // Each drag event broadcasts again. Change messages arrive asynchronously and may merge, so a
    // listener reads the drag position when the message is delivered, with pressPosition as the
    // drag's start.
    changeCode = Bar::dragChangeCode;
    sendChangeMessage();
}

void AppBar::paint (juce::Graphics&)
{
}

void AppBar::resized()
{
    // The strip keeps windowStripFromRight pixels from the right edge at any bar width.
    windowStrip->setBounds (Bar::windowStrip.unscaled().withX (getWidth() - Bar::windowStripFromRight));
}
