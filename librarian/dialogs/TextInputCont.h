#pragma once

#include "LibrarianDialog.h"
#include "WidgetListenerArray.h"
#include "textmsgListener.h"

// The librarian pages' question and text dialog: covers its page and asks a
// question with up to three buttons (OK or YES, NO, and one in the Cancel
// place), or asks for a program name together with a program category in a
// box that opens the category menu. The answer goes to the textmsgListeners
// with the context and kind the question was shown with; the listener reads
// the text and the category and closes the dialog.
class TextInputCont : public LibrarianDialog
{
public:
    static constexpr int categoryBoxY = 94, categoryBoxHeight = 30;

    TextInputCont();
    ~TextInputCont() override;

    // Under the dialog's lock; a listener already present is not added again.
    void addListener (textmsgListener* listener);

    // A negative category shows no category box; an empty caption hides its button.
    void show (const juce::String& message, const juce::String& editorText, const juce::String& cancelCaption,
               const juce::String& okCaption, const juce::String& noCaption, int category, int context, int kind);

    int getCategory() const noexcept { return category; }
    int getContext() const noexcept { return context; }
    int getKind() const noexcept { return kind; }
    bool isCategoryBoxShown() const noexcept { return categoryBoxShown; }
    const juce::String& getCategoryText() const noexcept { return categoryText; }
    juce::String getMessage() const { return messageLabel.getText(); }
    juce::Rectangle<int> getCategoryBox() const noexcept { return centredBox (categoryBoxY, categoryBoxHeight); }

    LibBut& getOkButton() noexcept { return okButton; }
    LibBut& getNoButton() noexcept { return noButton; }
    LibBut& getCancelButton() noexcept { return cancelButton; }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void libButClicked (LibBut* sender, int id) override;

private:
    void setCategory (int newCategory);

    WidgetListenerArray<textmsgListener> listeners;
    bool categoryBoxShown = false;
    juce::String categoryText;
    int category = -1;
    int context = 0, kind = 0;
    LibBut okButton { "OK", libButOk, 12.0f };
    LibBut cancelButton { "Cancel", libButCancel, 12.0f };
    LibBut noButton { "NO", libButNo, 12.0f };
    juce::Label messageLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputCont)
};
