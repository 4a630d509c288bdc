# Build-time generators (the executables defined under resources/) must run on
# the build machine. A cross build takes each one from a native build tree
# through the cache variable P12_HOST_<TARGET NAME IN CAPITALS>, for example
# P12_HOST_MAKE_FACTORY_DATA.
#
# A native tree offers the target p12_host_tools, which builds them all, and
# writes p12-host-tools.cmake, an initial cache (cmake -C) that hands their
# paths to a cross tree. tools/build-windows.sh does both steps.

if(CMAKE_CROSSCOMPILING)
    get_cmake_property(p12_cache_variables CACHE_VARIABLES)
    foreach(p12_variable IN LISTS p12_cache_variables)
        if(p12_variable MATCHES "^P12_HOST_" AND NOT EXISTS "${${p12_variable}}")
            message(FATAL_ERROR "${p12_variable} names no program (\"${${p12_variable}}\"): build the "
                                "generators natively first (tools/build-windows.sh does) and configure "
                                "this tree with -C <native tree>/p12-host-tools.cmake")
        endif()
    endforeach()
else()
    function(p12_collect_executables directory result)
        set(found)
        get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "EXECUTABLE")
                list(APPEND found ${target})
            endif()
        endforeach()
        get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
        foreach(subdirectory IN LISTS subdirectories)
            p12_collect_executables("${subdirectory}" below)
            list(APPEND found ${below})
        endforeach()
        set(${result} ${found} PARENT_SCOPE)
    endfunction()

    p12_collect_executables("${PROJECT_SOURCE_DIR}/resources" p12_host_tools)
    set(p12_host_tools_cache "# Generated: the native generators for a cross build (cmake -C this file).\n")
    foreach(p12_tool IN LISTS p12_host_tools)
        string(TOUPPER "P12_HOST_${p12_tool}" p12_variable)
        string(APPEND p12_host_tools_cache
            "set(${p12_variable} \"$<TARGET_FILE:${p12_tool}>\" CACHE FILEPATH \"${p12_tool} built for the build machine\" FORCE)\n")
    endforeach()
    file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/p12-host-tools.cmake" CONTENT "${p12_host_tools_cache}")
    add_custom_target(p12_host_tools DEPENDS ${p12_host_tools})
endif()
