#pragma once

// Keeps the library that holds the plug-in's code loaded until the process
// ends, whatever the host unloads: for a thread of ours that a driver holds
// past the plug-in's unload, and that returns into our code when the driver
// lets it go. It costs the library's memory until the process ends.
namespace ModulePin
{
    // True when the library is kept; false also for code in the program
    // itself, which is never unloaded.
    bool keepLoadedForGood() noexcept;
}
