/*
 * Shows a message with an editable text and up to three captioned buttons, and optionally a
 * category box that is painted here and opens the category menu when clicked. show() fills the
 * label, the editor, the context, the kind and the category, and sets each button's visibility
 * from its caption. It then lays out, repaints and takes focus, so it is the one call that
 * prepares a new question. A button press only hands the context and kind to the listeners. The
 * category can still change before then through the box's menu.
 */
#include "TextInputCont.h"
#include "ArialFont.h"
#include "ParDes.h"

namespace
{
const juce::Colour categoryBoxColour { 0xff272527 };
const juce::Colour categoryTextColour { 0xfff2f0f0 };
// The category box spans y 94 to 124, so while it is shown the buttons move down 20 pixels to y
// 136.
constexpr int buttonRowY = 116, buttonRowWithBoxY = 136;
}

TextInputCont::TextInputCont()
{
    // All three buttons start hidden; show() later sets each one's visibility from its caption.
    for (auto* button : { &okButton, &noButton, &cancelButton })
    {
        addChildComponent (button);
        button->addListener (this);
    }

    okButton.setVisible (true);

    // A lone button (the message's "OK" in the NO place) takes both keys.
    answerKeysWith ({ &okButton, &noButton }, { &cancelButton, &noButton });
    addAndMakeVisible (editor);

    messageLabel.setFont (arialFont (24.0f, juce::Font::plain));
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setEditable (false);
    messageLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (messageLabel);

    setSize (600, 400);
}

TextInputCont::~TextInputCont() = default;

void TextInputCont::addListener (textmsgListener* listener)
{
    listeners.add (listener);
}

void TextInputCont::show (const juce::String& message, const juce::String& editorText,
                          const juce::String& cancelCaption, const juce::String& okCaption,
                          const juce::String& noCaption, int newCategory, int newContext, int newKind)
{
    messageLabel.setText (message, juce::dontSendNotification);
    editor.setText (editorText, false);
    context = newContext;
    kind = newKind;
    // Set before resized() below, because resized() picks the button row from the box state.
    setCategory (newCategory);

    for (auto [button, caption] : { std::pair { &cancelButton, cancelCaption },
                                    std::pair { &okButton, okCaption },
                                    std::pair { &noButton, noCaption } })
    {
        button->setCaption (caption);
        button->setVisible (caption.isNotEmpty());
    }

    resized();
    repaint();
    takeFocus();
}

void TextInputCont::setCategory (int newCategory)
{
    category = newCategory;
    categoryBoxShown = newCategory >= 0;
    categoryText = categoryBoxShown ? ParDes::categoryName (newCategory).toUpperCase() : juce::String();
}

void TextInputCont::resized()
{
    const auto w = getWidth();
    layOutEditor();
    messageLabel.setBounds (20, 24, w - 40, 30);

    // A hidden button keeps its place, so a lone NO-place button stands in the middle.
    const auto row = categoryBoxShown ? buttonRowWithBoxY : buttonRowY;

    if (noButton.isVisible())
    {
        // Three buttons sit 120 apart in a centred 340-pixel row: at width 600, c is 130, and OK,
        // NO and Cancel sit at 130, 250 and 370.
        const auto c = (w - 340) / 2;
        okButton.setPosition (c, row);
        noButton.setPosition (c + 120, row);
        cancelButton.setPosition (c + 240, row);
    }
    else
    {
        // Two buttons form a centred 220-pixel row: at width 600, c is 190, with OK at 190 and
        // Cancel at 310.
        const auto c = (w - 220) / 2;
        okButton.setPosition (c, row);
        cancelButton.setPosition (c + 120, row);
    }
}

void TextInputCont::paint (juce::Graphics& g)
{
    fillBackground (g);

    if (! categoryBoxShown)
        return;

    const auto box = getCategoryBox();
    g.setColour (categoryBoxColour);
    g.fillRect (box);
    g.setColour (categoryTextColour);
    g.setFont (arialFont (15.0f, juce::Font::plain));
    g.drawText (categoryText, box, juce::Justification::centred, true);
}

void TextInputCont::mouseUp (const juce::MouseEvent& e)
{
    const auto box = getCategoryBox();

    if (! categoryBoxShown || ! isClickOn (box, e))
        return;

    // Menu items count from 1, and a result of 0 or less changes nothing; item 3 sets category 2.
    if (const auto item = ParDes::showCategoryMenu (editor); item > 0)
    {
        setCategory (item - 1);
        repaint (box);
    }
}

void TextInputCont::libButClicked (LibBut*, int id)
{
    // Copied before any listener runs, so every listener gets the context and kind of the question
    // the button belonged to, even if one of them shows a new question.
    const auto c = context, k = kind;

    switch (id)
    {
        case libButOk:     listeners.callLastFirst ([=] (textmsgListener& l) { l.textMsgOk (c, k); }); break;
        case libButNo:     listeners.callLastFirst ([=] (textmsgListener& l) { l.textMsgNo (c, k); }); break;
        case libButCancel: listeners.callLastFirst ([=] (textmsgListener& l) { l.textMsgCancel (c, k); }); break;
        default: break;
    }
}
