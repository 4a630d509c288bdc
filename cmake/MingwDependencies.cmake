# Debian's JUCE takes zlib, libpng and libjpeg from the system instead of its
# bundled copies. In the Windows cross build they are static target libraries
# linked into the plug-in: zlib from libz-mingw-w64-dev, libpng and libjpeg
# built from Debian's sources by tools/setup-windows-deps.sh.

set(P12_WINDOWS_DEPS_DIR "${PROJECT_SOURCE_DIR}/build-deps/mingw-w64-x86_64" CACHE PATH
    "Prefix of the static Windows libpng and libjpeg (tools/setup-windows-deps.sh)")

if(NOT EXISTS "${P12_WINDOWS_DEPS_DIR}/lib/libpng16.a" OR NOT EXISTS "${P12_WINDOWS_DEPS_DIR}/lib/libjpeg.a")
    message(FATAL_ERROR "No static Windows libpng/libjpeg in ${P12_WINDOWS_DEPS_DIR}: "
                        "run tools/setup-windows-deps.sh (or set P12_WINDOWS_DEPS_DIR)")
endif()

list(APPEND CMAKE_FIND_ROOT_PATH "${P12_WINDOWS_DEPS_DIR}")

# Static archives only, so that no zlib, libpng or libjpeg DLL is needed at run time.
set(p12_saved_library_suffixes "${CMAKE_FIND_LIBRARY_SUFFIXES}")
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
set(CMAKE_FIND_LIBRARY_SUFFIXES "${p12_saved_library_suffixes}")

target_link_libraries(p12_juce PUBLIC PNG::PNG JPEG::JPEG ZLIB::ZLIB)
# JUCE's JPEG loader needs libjpeg's `boolean` in its own namespace with GCC on
# Windows; the header explains why the system jpeglib.h does not provide it.
target_compile_options(p12_juce PRIVATE
    "SHELL:-include \"${CMAKE_CURRENT_LIST_DIR}/MingwJpegBoolean.h\"")

# It takes FLAC and Ogg Vorbis from the system too; the plug-in reads no audio
# files, so the Windows build leaves those codecs out.
target_compile_definitions(p12_juce PUBLIC JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)

# JUCE 7 has no DirectWrite with mingw and draws text through GDI; say so
# instead of having it warn.
target_compile_definitions(p12_juce PUBLIC JUCE_USE_DIRECTWRITE=0)
