#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The main window's popup menus as the user sees them: every item's id and
// text, submenus, separators and ticks, built afresh from the names given.
// What each id does is MainComp's (MainComp_Menus.cpp). Message thread only.
namespace MainMenus
{
// ProgramSelectMenuId: banks 100000 + bank (0..3), programs 1000 + program.
enum ProgramSelectMenuId { selectBankBase = 100000, selectProgramBase = 1000 };
juce::PopupMenu programSelectMenu (int currentBank, const juce::StringArray& slotNames);

// ProgramMenuId
enum ProgramMenuId { programCopy = 1, programPaste = 2, programSave = 3, programLoad = 4 };
juce::PopupMenu programMenu (const juce::String& slotName, const juce::String* copyName);

// BankPresetsMenuId: "Load Factory Presets to" > "User Bank t" is 99 + t.
enum BankPresetsMenuId { presetsInitialise = 99, presetsLoadFactoryBase = 100 };
juce::PopupMenu bankPresetsMenu (int currentBank);

// BankFileMenuId
enum BankFileMenuId { bankFileLoadBase = 100, bankFileSaveBase = 200 };
juce::PopupMenu bankFileMenu();

// TransferMenuId
enum TransferMenuId
{
    transferReceiveBase = 1,            // + bank 0..7
    transferTransmitBase = 100,         // + destination bank 0..7
    transferReceiveAllUser = 200,
    transferReceiveAllFactory = 250,
    transferTransmitAllUser = 300,
    transferTransmitAllFactory = 350
};
juce::PopupMenu transferMenu (int currentBank);

// EditMenuId: copy, paste, and the "Voice Parameters " sections 101..109.
enum EditMenuId { editCopy = 1, editPaste = 2, editSectionBase = 100 };
juce::PopupMenu editMenu (const juce::String& editBufferName, const juce::String* copyName);
// The EditorSection an EDIT menu id scrolls to; 0 for an id that is no section.
int editorSectionFor (int editMenuId) noexcept;

// FileMenuId
enum FileMenuId { fileLoad = 1, fileSave = 2, fileAbout = 3 };
juce::PopupMenu fileMenu (const juce::String& editBufferName);

// SendMenuId
enum SendMenuId { sendCurrentPreset = 1, sendFxBankPreset = 2 };
juce::PopupMenu sendMenu (const juce::String& editBufferName, const juce::String& hostProgramName);

// ChannelMenuId: channel n is id n.
juce::PopupMenu channelMenu();

// "User Bank 1" .. "Factory Bank 4" for bank 0..7.
juce::String bankName (int bank);
}
