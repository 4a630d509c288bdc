/*
 * Each menu is built anew from the names passed in, so it always shows the current bank and
 * program names. Its items carry the ids declared in the header, with ranges kept apart within
 * each menu: for example, transfer has receive at 1..8, transmit at 100..107 and the all-bank
 * items from 200 up. Banks 0..3 are the user banks and 4..7 the factory ones throughout.
 */
#include "MainMenus.h"

namespace MainMenus
{
namespace
{
// The EDIT menu's "Voice Parameters " submenu: id, text, EditorSection.
struct SectionItem
{
    int id;
    const char* text;
    int section;
};

// Each id is editSectionBase plus the item's position, but the section numbers skip 8 and 9: item
// 108 (MODS) scrolls to section 10 and 109 to 11. The spaces inside the texts are part of what the
// menu shows.
const SectionItem voiceParameterItems[] {
    { 101, "OSCILLATORS            [1] ", 1 },
    { 102, "CHARACTER                [2] ", 2 },
    { 103, "VCA / LPF / HPF           [3] ", 3 },
    { 104, "HPF / FEEDBACK           [4] ", 4 },
    { 105, "VCA                           [5] ", 5 },
    { 106, "FEEDBACK  / DELAY      [6] ", 6 },
    { 107, "LFO                            [7] ", 7 },
    { 108, "MODS                        [8] ", 10 },
    { 109, "ARP / SLIDERS            [9] ", 11 },
};

// Banks 0..3 are user banks and 4..7 factory banks; channels run 1..16.
constexpr int numUserBanks = 4, numBanks = 8, numChannels = 16;

juce::String pasteText (const juce::String* copyName)
{
    // Without a copied program, the item reads only "Paste " with its trailing space.
    return copyName != nullptr ? "Paste " + *copyName : juce::String ("Paste ");
}
}

juce::String bankName (int bank)
{
    // Factory banks count from 1 again: bank 5 gives 5 - 4 + 1, so "Factory Bank 2".
    return bank < numUserBanks ? "User Bank " + juce::String (bank + 1)
                               : "Factory Bank " + juce::String (bank - numUserBanks + 1);
}

juce::PopupMenu programSelectMenu (int currentBank, const juce::StringArray& slotNames)
{
    juce::PopupMenu menu;

    // Only user banks are offered and the current one is ticked, so a factory currentBank ticks
    // none.
    for (int bank = 0; bank < numUserBanks; ++bank)
        menu.addItem (selectBankBase + bank, bankName (bank), true, bank == currentBank);

    menu.addSeparator();

    // Program ids are 1000 plus the index in slotNames, well below the bank ids at 100000.
    for (int program = 0; program < slotNames.size(); ++program)
        menu.addItem (selectProgramBase + program, slotNames[program]);

    return menu;
}

juce::PopupMenu programMenu (const juce::String& slotName, const juce::String* copyName)
{
    juce::PopupMenu menu;
    menu.addItem (programCopy, "Copy Program: " + slotName);
    menu.addItem (programPaste, pasteText (copyName));
    menu.addSeparator();
    menu.addItem (programSave, "Save " + slotName);
    menu.addItem (programLoad, "Load Program ");
    return menu;
}

juce::PopupMenu bankPresetsMenu (int currentBank)
{
    juce::PopupMenu factory;

    // t runs 1..4, giving ids 100..103, one above the initialise item's 99.
    for (int t = 1; t <= numUserBanks; ++t)
        factory.addItem (presetsLoadFactoryBase + t - 1, "User Bank " + juce::String (t));

    juce::PopupMenu menu;
    menu.addSubMenu ("Load Factory Presets to", factory);

    if (currentBank >= 0 && currentBank < numUserBanks)
    {
        menu.addSeparator();
        menu.addItem (presetsInitialise, "Initialize User Program Bank " + juce::String (currentBank + 1));
    }

    return menu;
}

juce::PopupMenu bankFileMenu()
{
    juce::PopupMenu menu;

    for (int bank = 0; bank < numUserBanks; ++bank)
        menu.addItem (bankFileLoadBase + bank, "Load Program Bank To Bank U" + juce::String (bank + 1));

    menu.addSeparator();

    for (int bank = 0; bank < numUserBanks; ++bank)
        menu.addItem (bankFileSaveBase + bank, "Save Program Bank U" + juce::String (bank + 1));

    return menu;
}

juce::PopupMenu transferMenu (int currentBank)
{
    juce::PopupMenu receive, transmit;

    // Every bank, factory ones too, appears in both submenus: bank 7 is receive id 8 and transmit
    // id 107, both below the all-bank items.
    for (int bank = 0; bank < numBanks; ++bank)
    {
        receive.addItem (transferReceiveBase + bank, bankName (bank));
        transmit.addItem (transferTransmitBase + bank, bankName (bank));
    }

    juce::PopupMenu menu;
    menu.addSubMenu ("Receive Program Bank ", receive);
    menu.addItem (transferReceiveAllUser, "Receive All User Banks");
    menu.addItem (transferReceiveAllFactory, "Receive All Factory Banks");
    menu.addSeparator();
    menu.addSubMenu ("Transmit Program " + bankName (currentBank) + " to:", transmit);
    menu.addItem (transferTransmitAllUser, "Transmit All User Banks");
    menu.addItem (transferTransmitAllFactory, "Transmit All Factory Banks");
    return menu;
}

juce::PopupMenu editMenu (const juce::String& editBufferName, const juce::String* copyName)
{
    juce::PopupMenu sections;

    for (const auto& item : voiceParameterItems)
        sections.addItem (item.id, item.text);

    juce::PopupMenu menu;
    menu.addItem (editCopy, "Copy Program: " + editBufferName);
    menu.addItem (editPaste, pasteText (copyName));
    menu.addSeparator();
    menu.addSubMenu ("Voice Parameters ", sections);
    return menu;
}

int editorSectionFor (int editMenuId) noexcept
{
    // A linear search over the nine items: 108 gives 10, while editCopy, editPaste or any other id
    // falls through to 0.
    for (const auto& item : voiceParameterItems)
        if (item.id == editMenuId)
            return item.section;

    return 0;
}

juce::PopupMenu fileMenu (const juce::String& editBufferName)
{
    juce::PopupMenu menu;
    menu.addItem (fileLoad, "Load Single Program");
    menu.addItem (fileSave, "Save " + editBufferName);
    menu.addSeparator();
    menu.addItem (fileAbout, "About");
    return menu;
}

juce::PopupMenu sendMenu (const juce::String& editBufferName, const juce::String& hostProgramName)
{
    juce::PopupMenu menu;
    menu.addItem (sendCurrentPreset, "Current Preset: " + editBufferName);
    menu.addItem (sendFxBankPreset, "FX Bank Preset: " + hostProgramName);
    return menu;
}

juce::PopupMenu channelMenu()
{
    juce::PopupMenu menu;

    // Starts at 1 because a JUCE popup menu reports 0 when it is dismissed without a choice.
    for (int channel = 1; channel <= numChannels; ++channel)
        menu.addItem (channel, "Channel " + juce::String (channel));

    return menu;
}
}
