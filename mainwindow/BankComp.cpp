/*
 * Builds the bank panel's children, places them on a fixed pixel layout and paints the background,
 * nameplate and emblem. A category button or bank tab refills the grid at once, using its index in
 * its array. A bank tab, the FILE, MIDI and PRESETS buttons and the switch each set changeCode and
 * send a change message, which the listener reads on delivery. Buttons are told apart by pointer,
 * not by id, because the tabs and categories all carry 0 and the menu buttons share one id.
 */
#include "BankComp.h"

#include "BankArtNames.h"
#include "ParDes.h"
#include "WidgetArt.h"

namespace
{
// The panel's geometry (unscaled pixels).
namespace Geometry
{
constexpr int buttonWidth = 70, buttonHeight = 18;
constexpr int tabX = 102, firstRowY = 50, rowStep = 36;
constexpr int menuButtonX = 202, menuButtonStep = 78, menuButtonY = 20;
constexpr juce::Point<int> switchPosition { 446, 26 };
constexpr int categoryX = 582, categoryStep = 78, categoryColumns = 4;
// gridSpare is taken off the panel height before the grid is cut down to whole rows of
// gridRowHeight.
constexpr int gridX = 202, gridY = 50, gridWidth = 350, gridRowHeight = 46, gridSpare = 60;
constexpr int okBelowGrid = 38, okCategoryColumn = 3;
constexpr int gridScrollBarWidth = 32;
const juce::Rectangle<int> nameplateArea { 600, 320, 275, 43 };
const juce::Rectangle<float> emblemArea { 698.0f, 380.0f, 73.0f, 36.0f };
// 0x9c out of 255, which gives about 0.61 opacity.
constexpr float emblemOpacity = 0x9c / 255.0f;
constexpr juce::uint32 background = 0xff141414;
}

const char* const tabCaptions[BankComp::numBankTabs] {
    "BANK U1", "BANK U2", "BANK U3", "BANK U4", "BANK F1", "BANK F2", "BANK F3", "BANK F4"
};

// Every button gets the same 70 x 18 size at the origin; layout() later moves it without resizing.
void setUpAndShow (QmsBut& button)
{
    button.setup (0, 0, Geometry::buttonWidth, Geometry::buttonHeight, true);
    button.setVisible (true);
}
}

BankComp::BankComp (MidiCntrState* modelToUse) : model (modelToUse)
{
    using namespace Geometry;

    setBufferedToImage (true);
    nameplateImage = WidgetArt::get (BankArt::nameplate);
    emblemImage = WidgetArt::get (BankArt::emblem);

    for (auto* caption : tabCaptions)
    {
        auto* tab = bankTabs.add (new QmsBut (caption, 0, qmsButLight));
        addChildComponent (tab);
        tab->addListener (this);
    }

    fileButton = std::make_unique<QmsBut> ("FILE", menuButtonId, qmsButLight);
    midiButton = std::make_unique<QmsBut> ("MIDI", menuButtonId, qmsButLight);
    presetsButton = std::make_unique<QmsBut> ("PRESETS", menuButtonId, qmsButLight);
    okButton = std::make_unique<QmsBut> ("OK", 0, qmsButDark);

    for (auto* button : { fileButton.get(), midiButton.get(), presetsButton.get(), okButton.get() })
    {
        addChildComponent (button);
        button->addListener (this);
    }

    useLoadedDataSwitch = std::make_unique<SwitchLED> ("Use Loaded Data", 10.0f);
    addAndMakeVisible (*useLoadedDataSwitch);
    useLoadedDataSwitch->addChangeListener (this);

    grid = std::make_unique<QmsGrid> (model);
    addAndMakeVisible (*grid);
    grid->setColumnWidths ({ 50, 140, 100, 0 });
    grid->setStandardLayout();
    grid->setStandardColours();
    grid->scrollBarWidth = gridScrollBarWidth;
    // Uses mode 0, as a bank tab does, with bank 0, so the grid starts on the first bank.
    grid->fillRows (0, 0);
    grid->setVisible (true);

    setUpAndShow (*okButton);

    for (auto* tab : bankTabs)
        setUpAndShow (*tab);

    for (auto* button : { fileButton.get(), midiButton.get(), presetsButton.get() })
        setUpAndShow (*button);

    for (int k = 0; k < numCategoryButtons; ++k)
    {
        // Index 0 is captioned with dashes and the rest by category name. All 28 buttons are
        // listened to, but only indexes below 26 are made visible.
        auto* button = categoryButtons.add (new QmsBut (k == 0 ? juce::String ("-----") : ParDes::categoryName (k), 0,
                                                        qmsButLight));
        addChildComponent (button);
        button->addListener (this);

        if (k < numShownCategories)
            setUpAndShow (*button);
    }
}

BankComp::~BankComp() = default;

void BankComp::layout (int y, int width, int height)
{
    using namespace Geometry;

    for (int i = 0; i < bankTabs.size(); ++i)
        bankTabs[i]->setTopLeftPosition (tabX, firstRowY + rowStep * i);

    // FILE, MIDI and PRESETS land at x 202, 280 and 358.
    int i = 0;
    for (auto* button : { fileButton.get(), midiButton.get(), presetsButton.get() })
        button->setTopLeftPosition (menuButtonX + menuButtonStep * i++, menuButtonY);

    useLoadedDataSwitch->setTopLeftPosition (switchPosition);

    // Four columns 78 pixels apart, starting at x 582: button 5 goes to column 1, row 1, at (660,
    // 86).
    for (int k = 0; k < categoryButtons.size(); ++k)
        categoryButtons[k]->setTopLeftPosition (categoryX + categoryStep * (k % categoryColumns),
                                                firstRowY + rowStep * (k / categoryColumns));

    // At height 500, (500 - 60) / 46 gives 9 whole rows, a 414-pixel grid; OK then sits at
    // category button 3's x (816) and at y 452.
    const int gridHeight = ((height - gridSpare) / gridRowHeight) * gridRowHeight;
    grid->setBounds (gridX, gridY, gridWidth, gridHeight);
    okButton->setTopLeftPosition (categoryButtons[okCategoryColumn]->getX(), gridHeight + okBelowGrid);

    setBounds (0, y, width, height);
    repaint();
}

void BankComp::paint (juce::Graphics& g)
{
    using namespace Geometry;

    g.fillAll (juce::Colour (background));
    g.setOpacity (1.0f);
    g.drawImage (nameplateImage, nameplateArea.toFloat());
    g.setOpacity (emblemOpacity);
    g.drawImage (emblemImage, emblemArea);
}

void BankComp::qmsbutClicked (QmsBut* sender)
{
    if (const auto category = categoryButtons.indexOf (sender); category >= 0)
    {
        grid->fillRows (1, category);
        return;
    }

    if (const auto bank = bankTabs.indexOf (sender); bank >= 0)
    {
        // The main component selects the bank on the synthesizer and refills the grid.
        grid->fillRows (0, bank);
        report (bankPanelTab);
        return;
    }

    if (sender == fileButton.get())
        report (bankPanelFile);
    else if (sender == midiButton.get())
        report (bankPanelMidi);
    else if (sender == presetsButton.get())
        report (bankPanelPresets);
}

void BankComp::changeListenerCallback (juce::ChangeBroadcaster* sender)
{
    if (sender == useLoadedDataSwitch.get())
        report (bankPanelUseLoaded);
}

// changeCode is set first because the listener reads it when the message arrives. The message is
// asynchronous and coalesced, so a second report before delivery leaves only the latest code.
void BankComp::report (int code)
{
    changeCode = code;
    sendChangeMessage();
}
