#include "MainComp.h"

// The popup menus of the app bar, the program display and the channel label,
// and the reload of the edit buffer that the SEND menu shares with command 70.
void MainComp::showChannelMenu() {}
void MainComp::showProgramSelectMenu() {}
void MainComp::showCategoryMenu (int) {}
void MainComp::showEditMenu() {}
void MainComp::showFileMenu() {}
void MainComp::showSendMenu() {}
void MainComp::reloadEditBuffer() {}
