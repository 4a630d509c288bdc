#include "RenameCnt.h"

#include "ArialFont.h"
#include "ProgramData.h"

RenameCnt::RenameCnt (int x, int y, const juce::String& text)
{
    okButton = std::make_unique<QmsBut> ("OK", okButtonId, qmsButDark);
    cancelButton = std::make_unique<QmsBut> ("Cancel", cancelButtonId, qmsButDark);

    okButton->setup (130, 26, 50, 18, true);
    cancelButton->setup (0, 26, 50, 18, true);
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*cancelButton);

    editor = std::make_unique<TextField>();
    editor->setBounds (0, 0, 180, 24);
    addAndMakeVisible (*editor);
    editor->setMultiLine (false);
    editor->setReturnKeyStartsNewLine (false);
    editor->setReadOnly (false);
    editor->setScrollbarsShown (false);
    editor->setCaretVisible (true);
    editor->setPopupMenuEnabled (true);
    editor->setColour (juce::TextEditor::highlightColourId, juce::Colour (0x40ffffff));
    editor->setFont (arialFont (14.0f));
    editor->setSelectAllWhenFocused (true);
    // Typing and pasting stop at 16 characters, each one a program name can
    // hold; the text given here is kept whole.
    editor->setInputRestrictions (maxNameLength, programNameCharacters());
    editor->setText (text, true);

    // The answer may delete the panel: nothing here is touched after the click.
    editor->onReturnKey = [this] { okButton->click(); };
    editor->onEscapeKey = [this] { cancelButton->click(); };

    setBounds (x, y, 180, 50);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

RenameCnt::~RenameCnt()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void RenameCnt::focusEditor()
{
    editor->grabKeyboardFocus();
}

void RenameCnt::globalFocusChanged (juce::Component* focused)
{
    // Only against components of this window: another window, or none (the
    // window itself went to the back), keeps what it took.
    if (focused != nullptr && focused != editor.get() && isShowing()
        && focused->getTopLevelComponent() == getTopLevelComponent())
        editor->grabKeyboardFocus();
}

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff221414));
}
