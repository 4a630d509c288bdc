#include "MainComp.h"

// The librarian window: created on first use, then only shown and hidden.
// Nothing builds one yet, so the unique pointer never calls this.
void MainComp::PanelDeleter::operator() (Lib_Manager_Win*) const noexcept
{
    jassertfalse;
}

void MainComp::openLibrarian() {}

// Only the librarian content's strip acts (minimise, full screen, hide); the
// app bar's strip stays hidden and never reports.
void MainComp::winToolClicked (WinMovCan*, int) {}
