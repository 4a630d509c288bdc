/*
 * Builds the category grid from one QmBut and one count label per index. Captions come from the
 * program category names, with index 0 shown as dashes and the last index as LIST ALL. Each
 * button's change message is matched back to its index and passed on to the CatListeners, last
 * registered first.
 */
#include "CatContainer.h"
#include "ParDes.h"

namespace
{
constexpr int columnStep = 110, rowStep = 46, labelOffset = 18;
const juce::Point<int> listAllPosition { 330, 276 };

juce::String captionOf (int index)
{
    if (index == 0)
        return "-----";

    if (index == CatContainer::listAllIndex)
        return "LIST ALL";

    return ParDes::categoryName (index).toUpperCase();
}
}

CatContainer::CatContainer()
{
    // The button's index doubles as its category number, and that number is what categorySelected
    // reports.
    for (int i = 0; i < numButtons; ++i)
    {
        auto* button = buttons.add (new QmBut (captionOf (i), i));
        button->style = 0;
        button->applyStyle();
        addAndMakeVisible (button);
        button->addChangeListener (this);

        auto* label = countLabels.add (new SimpleLabel (12.0f, backgroundColour, juce::Font::plain,
                                                        juce::Justification::centred));
        label->setSize (100, 18);
        addAndMakeVisible (label);
    }

    setBufferedToImage (true);
}

CatContainer::~CatContainer()
{
    // Detached before the buttons are destroyed, so no change message still pending reaches a
    // container being torn down.
    for (auto* button : buttons)
        button->removeChangeListener (this);
}

void CatContainer::layoutButtons()
{
    for (int i = 0; i < numButtons; ++i)
    {
        // Rows of four: index 9 goes to column 9 % 4 = 1 and row 9 / 4 = 2, which is (110, 92),
        // with its label 18 below at (110, 110). LIST ALL sits at (330, 276), column 3 of row 6.
        const auto position = i == listAllIndex ? listAllPosition
                                                : juce::Point<int> (columnStep * (i % 4), rowStep * (i / 4));
        buttons[i]->setTopLeftPosition (position);
        countLabels[i]->setTopLeftPosition (position.translated (0, labelOffset));
    }
}

void CatContainer::addListener (CatListener* listener)
{
    listeners.add (listener);
}

void CatContainer::setCountText (int index, const juce::String& text)
{
    // An index out of range finds nullptr in the OwnedArray and is ignored, and an unchanged text
    // is not set again.
    if (auto* label = countLabels[index]; label != nullptr && label->getText() != text)
        label->setText (text);
}

void CatContainer::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void CatContainer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Compares the sender with each of the 27 buttons; a sender that is none of them reports
    // nothing.
    for (int i = 0; i < numButtons; ++i)
        if (source == buttons[i])
            listeners.callLastFirst ([i] (CatListener& l) { l.categorySelected (i); });
}
