# Cross build for 64-bit Windows with Debian's mingw-w64 (posix thread model:
# JUCE's headers use std::thread and std::mutex, which the win32 model lacks).
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
#
# tools/build-windows.sh drives the whole build (target libraries, native
# generator tools, then this tree).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(P12_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${P12_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${P12_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${P12_MINGW_TRIPLE}-windres)
set(CMAKE_AR           ${P12_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       ${P12_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Headers and libraries of the target only; programs (juceaide, generators) of
# the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${P12_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every binary carries its C and C++ runtimes and winpthread, so the plug-in
# DLL imports nothing but Windows system DLLs.
set(P12_MINGW_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT    "${P12_MINGW_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${P12_MINGW_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${P12_MINGW_STATIC_RUNTIME}")
# Release binaries without symbols (the static runtimes bring debug sections).
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT    "-s")
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_MODULE_LINKER_FLAGS_RELEASE_INIT "-s")

# Debian's JUCE package: its CMake config lives in the multiarch folder, which
# a cross build does not search; its juceaide is a native program and runs here.
if(NOT DEFINED JUCE_DIR AND EXISTS /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5/JUCEConfig.cmake)
    set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "Debian's JUCE 7.0.5 CMake config")
endif()
