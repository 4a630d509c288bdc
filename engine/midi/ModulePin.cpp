#include "ModulePin.h"

// Plain system calls, no framework: the pin's test builds this file into a
// library of its own.
#if defined (_WIN32)
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

namespace
{
// Any address inside this library names it.
const char inThisLibrary = 0;
}

bool ModulePin::keepLoadedForGood() noexcept
{
#if defined (_WIN32)
    HMODULE module = nullptr;
    return GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                               reinterpret_cast<LPCWSTR> (&inThisLibrary), &module) != 0;
#else
    Dl_info info {};

    if (dladdr (&inThisLibrary, &info) == 0 || info.dli_fname == nullptr)
        return false;

    // Opened again by its own name, never to be unloaded (the program
    // itself is not found this way: it needs nothing).
    return dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
#endif
}
