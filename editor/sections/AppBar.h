#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;
class QmsBut;
class QmsLabel;
class WinMovCan;
class qmsbutChangeListener;

// The bar at the top of the editor page: a row of action buttons ("BANKS" ..
// "WRITE", ids the main component acts on) with the MIDI channel label after
// it, and below them a row of section buttons ("OSC" .. "ARP", ids the page
// scrolls to). It only reports: its buttons' clicks go to their
// qmsbutChangeListeners, the label broadcasts its clicks, and a drag over
// the bar's background broadcasts change code 123. It paints nothing of its
// own: the page paints the strip behind it. Message thread only.
class AppBar : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    explicit AppBar (MidiCntrState* model);
    ~AppBar() override;

    // Buttons by position in their rows (null outside them).
    QmsBut* getSectionButton (int position) const noexcept;
    QmsBut* getActionButton (int position) const noexcept;
    int getNumSectionButtons() const noexcept;
    int getNumActionButtons() const noexcept;
    bool isSectionButton (const QmsBut* button) const noexcept;
    bool isActionButton (const QmsBut* button) const noexcept;

    // The page listens to the section buttons, the main component to all.
    void addSectionButtonListener (qmsbutChangeListener* listener);
    void addActionButtonListener (qmsbutChangeListener* listener);

    // "Chan: " and the channel number, on the channel label.
    void showChannel (int channel);

    QmsLabel& getChannelLabel() const noexcept { return *channelLabel; }
    WinMovCan& getWindowStrip() const noexcept { return *windowStrip; }
    juce::Point<int> getDragPosition() const noexcept { return dragPosition; }
    juce::Point<int> getPressPosition() const noexcept { return pressPosition; }

    // Summed width of the action buttons; the label starts 8 px after it.
    int actionRowWidth = 0;
    int changeCode = 0;

    // Where the main component opens the SEND, FILE and EDIT menus.
    int sendPosition = 0, filePosition = 0, editPosition = 0;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buildSectionButtons();
    void buildActionButtons();
    void buildChannelLabel();

    [[maybe_unused]] MidiCntrState* model;   // kept for its owners; the bar only reports
    juce::Point<int> dragPosition, pressPosition;
    std::unique_ptr<WinMovCan> windowStrip;
    juce::OwnedArray<QmsBut> actionButtons;
    std::unique_ptr<QmsLabel> channelLabel;
    juce::OwnedArray<QmsBut> sectionButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};
