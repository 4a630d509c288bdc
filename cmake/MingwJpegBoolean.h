// Forced into the JUCE modules of the mingw-w64 build (see MingwDependencies.cmake).
// JUCE's JPEG loader, compiled by GCC for Windows, names libjpeg's `boolean`
// inside its own jpeglibNamespace, where the system jpeglib.h is included.
// libjpeg's Windows jconfig.h leaves that typedef out once the Windows headers
// (rpcndr.h) have declared a global `boolean`, so declare the same type,
// unsigned char as on Windows, in JUCE's namespace beforehand.
#pragma once

namespace juce { namespace jpeglibNamespace { typedef unsigned char boolean; } }
