// A library of its own around the plug-in's module pin: the pin's test loads
// it, asks it to keep itself loaded (or not), and unloads it.

#include "ModulePin.h"

extern "C" __attribute__ ((visibility ("default"))) bool p12ProbeKeepLoaded()
{
    return ModulePin::keepLoadedForGood();
}
