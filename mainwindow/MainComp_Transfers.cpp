#include "MainComp.h"

// Bank receives and transmits with their progress panel.
// Nothing builds one yet, so the unique pointer never calls this.
void MainComp::PanelDeleter::operator() (ProgBar*) const noexcept
{
    jassertfalse;
}

void MainComp::startTransfer (int, int) {}

void MainComp::finishTransfer() {}

// A BankReceiveStep while the progress panel is up.
void MainComp::showTransferStep (int, int) {}
