#include "MainComp.h"
#include "Lib_Manager_Comp.h"
#include "Lib_Manager_Win.h"

// The librarian window: created on first use, then only shown and hidden
// until the main component goes.
void MainComp::PanelDeleter::operator() (Lib_Manager_Win* window) const noexcept
{
    delete window;
}

void MainComp::openLibrarian()
{
    if (librarianWindow == nullptr)
    {
        librarianWindow.reset (new Lib_Manager_Win (processor));
        auto& content = librarianWindow->getContent();
        content.getCloseStrip().addListener (this);
        content.setSize (Lib_Manager_Comp::width, Lib_Manager_Comp::height);
        librarianWindow->centreWithSize (Lib_Manager_Comp::width, Lib_Manager_Comp::height);
    }

    librarianWindow->showInFront();
}

// Only the librarian content's strip acts (minimise, full screen, hide); the
// app bar's strip stays hidden and never reports.
void MainComp::winToolClicked (WinMovCan* strip, int code)
{
    if (librarianWindow == nullptr || strip != &librarianWindow->getContent().getCloseStrip())
        return;

    switch (code)
    {
        case winToolMinimise:   librarianWindow->setMinimised (true); break;
        case winToolFullScreen: librarianWindow->setFullScreen (! librarianWindow->isFullScreen()); break;
        case winToolClose:      librarianWindow->setVisible (false); break;
        default: break;
    }
}
