#pragma once

#include "LibrarianPage.h"
#include "Plugin_File.h"
#include "TextInputCont.h"
#include "TextSetCurCont.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class VarnixAudioProcessor;

// The librarian's "PRESET BANK" page: the model's "Program Bank" (the host's
// 99 programs) in a scrolling list. Selecting a slot makes it the current host
// program; LOAD reads a host preset (".fxp") or preset bank (".fxb"), a SysEx
// program-bank file or a synth bank into the bank; SAVE writes the current
// host program or the whole bank as a host preset or preset bank; RENAME
// names a slot and sets its category; SET CURRENT stores the program being
// edited into a chosen slot under a new name. Nothing here is sent to the
// synthesizer. Message thread only.
class Plugin_Bank : public LibrarianPage,
                    public textmsgListener,
                    public PlugFileListener,
                    public juce::ChangeBroadcaster,
                    public textSetCurListener
{
public:
    enum PresetLoadMenuId
    {
        loadPresetBankFile = 10,
        loadPresetFile = 11,
        loadProgramBankFile = 14,
        loadFromSynthBank = 100     // + bank 0..7
    };

    enum PresetSaveMenuId
    {
        savePresetBankFile = 20,
        savePresetFile = 21
    };

    explicit Plugin_Bank (VarnixAudioProcessor* processor);
    ~Plugin_Bank() override;

    Plugin_File& getList() noexcept { return list; }
    TextInputCont* getDialog() const noexcept { return dialog.get(); }
    TextSetCurCont* getSetCurrentDialog() const noexcept { return setCurrentDialog.get(); }

    void resized() override;

    void libButClicked (LibBut* sender, int id) override;

    void textMsgOk (int context, int kind) override;
    void textMsgNo (int context, int kind) override;
    void textMsgCancel (int context, int kind) override;

    void plugFileChanged (int code, int value) override;
    void plugFileDoubleClicked (int, int) override;

    void setCurrentOk (int slot) override;
    void setCurrentCancel() override;

private:
    struct MenuItem
    {
        int id;              // 0: a separator
        juce::String text;
    };

    void updateButtons();
    int showMenu (LibBut* button, const std::vector<MenuItem>& items);
    void showLoadMenu();
    void showSaveMenu();
    void askRename();
    void askText (const juce::String& message, const juce::String& editorText, int category, int context, int kind);
    void showSetCurrent();
    void applySelected();
    void closeDialogs();

    // Files (Plugin_Bank_Files.cpp).
    void loadFxPresetFile();
    void loadFxPresetBankFile();
    void saveFxPresetFile();
    void saveFxPresetBankFile();
    juce::MemoryBlock chooseAndReadFile (int dialogCode, const std::function<juce::String (const juce::MemoryBlock&)>& whatItLacks);
    void chooseAndWriteFile (int dialogCode, const juce::String& proposedName, const juce::MemoryBlock& content);

    VarnixAudioProcessor* processor;
    juce::String refusal;   // why the file chosen for the last load gave nothing
    std::unique_ptr<TextSetCurCont> setCurrentDialog;
    Plugin_File list;
    std::unique_ptr<TextInputCont> dialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_Bank)
};
