# One static library holding the JUCE modules, compiled once and linked by the
# plug-in, the tests and the tools. Its include folders and definitions are
# re-exported so that everything linking it sees the same JUCE configuration.
add_library(p12_juce STATIC)

target_link_libraries(p12_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags)

target_compile_definitions(p12_juce PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

target_include_directories(p12_juce INTERFACE
    $<TARGET_PROPERTY:p12_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(p12_juce INTERFACE
    $<TARGET_PROPERTY:p12_juce,COMPILE_DEFINITIONS>)

set_target_properties(p12_juce PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# Debian builds JUCE against the system image and compression libraries
# instead of the copies JUCE normally bundles.
if(UNIX AND NOT APPLE)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    find_package(ZLIB REQUIRED)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(P12_LINUX_DEPS REQUIRED IMPORTED_TARGET alsa freetype2 fontconfig)
    target_link_libraries(p12_juce PUBLIC PNG::PNG JPEG::JPEG ZLIB::ZLIB PkgConfig::P12_LINUX_DEPS)
elseif(MINGW AND NOT P12_JUCE_SOURCE_DIR)
    include("${CMAKE_CURRENT_LIST_DIR}/MingwDependencies.cmake")
endif()
