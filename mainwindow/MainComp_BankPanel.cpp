#include "MainComp.h"

// The bank panel: shown in place of the editor page below the app bar.
// Nothing builds one yet, so the unique pointer never calls this.
void MainComp::PanelDeleter::operator() (BankComp*) const noexcept
{
    jassertfalse;
}

void MainComp::showBankPanel (bool) {}

void MainComp::gridChanged (QmsGrid*) {}

// A BankChanged code: the grid is filled again with its own mode and bank,
// whether the panel is shown or not.
void MainComp::refillBankGrid() {}

// Lays the bank panel out when it is shown and returns it; null otherwise.
juce::Component* MainComp::layoutBankPanel() { return nullptr; }

// The bank panel while it is shown, else null.
juce::Component* MainComp::shownBankPanel() const { return nullptr; }
