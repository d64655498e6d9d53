# The areas of the platform layer. Each area is an object library whose objects all go into the
# one libplatform.so, so that process-wide state exists once.
#
# platform_area(<name> [DEPENDS <area>...] SOURCES <file>... [LIBRARIES <library>...])
#
# The area's headers are included as "<name>/<header>.h". Its code sees the public headers
# (platform/include, the extension and test-control headers), its own headers and those of the
# areas it depends on, directly or through another area; including a header of any other area
# fails to compile. An area can only depend on areas declared before it, so the order of the
# declarations is an order of the graph and a cycle cannot be written. LIBRARIES are the
# outside libraries that the area calls.
#
# platform_area_link_check_<name> links the area's objects with those of the areas it depends
# on alone, refusing undefined symbols: a call into an area that is not declared fails to link.
#
# An area's tests link platform and platform_<name>_headers.

add_library(platform_public_headers INTERFACE)
target_include_directories(platform_public_headers INTERFACE
    ${CMAKE_CURRENT_LIST_DIR}/../platform/include
    ${CMAKE_CURRENT_LIST_DIR}/../platform/extensions
    ${CMAKE_CURRENT_LIST_DIR}/../platform/test_controls
    ${CMAKE_CURRENT_LIST_DIR}/../platform/service_host)

function(platform_area name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPENDS;SOURCES;LIBRARIES")
    set(closure ${name})
    foreach(dependency IN LISTS ARG_DEPENDS)
        get_property(dependencyClosure GLOBAL PROPERTY PLATFORM_AREA_CLOSURE_${dependency})
        if(NOT dependencyClosure)
            message(FATAL_ERROR "Platform area ${name} depends on ${dependency}, which is not "
                "declared before it (areas are declared in platform/CMakeLists.txt)")
        endif()
        list(APPEND closure ${dependencyClosure})
    endforeach()
    list(REMOVE_DUPLICATES closure)
    set_property(GLOBAL PROPERTY PLATFORM_AREA_CLOSURE_${name} ${closure})

    # The include folder holds nothing but a link to the area, so "<name>/..." is all it adds.
    set(includeRoot ${PROJECT_BINARY_DIR}/platform_areas/${name})
    file(MAKE_DIRECTORY ${includeRoot})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${includeRoot}/${name} SYMBOLIC)
    add_library(platform_${name}_headers INTERFACE)
    target_include_directories(platform_${name}_headers INTERFACE ${includeRoot})
    list(TRANSFORM ARG_DEPENDS REPLACE "^(.+)$" "platform_\\1_headers" OUTPUT_VARIABLE dependencyHeaders)
    target_link_libraries(platform_${name}_headers INTERFACE platform_public_headers ${dependencyHeaders})

    add_library(platform_${name} OBJECT ${ARG_SOURCES})
    target_link_libraries(platform_${name} PUBLIC platform_${name}_headers PRIVATE ${ARG_LIBRARIES})
    target_link_libraries(platform PRIVATE platform_${name})

    set_property(GLOBAL PROPERTY PLATFORM_AREA_LIBRARIES_${name} ${ARG_LIBRARIES})
    set(objects)
    set(libraries)
    foreach(area IN LISTS closure)
        list(APPEND objects $<TARGET_OBJECTS:platform_${area}>)
        get_property(areaLibraries GLOBAL PROPERTY PLATFORM_AREA_LIBRARIES_${area})
        list(APPEND libraries ${areaLibraries})
    endforeach()
    add_library(platform_area_link_check_${name} SHARED ${objects})
    target_link_libraries(platform_area_link_check_${name} PRIVATE ${libraries})
    target_link_options(platform_area_link_check_${name} PRIVATE -Wl,--no-undefined)
    set_target_properties(platform_area_link_check_${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/platform_areas)
endfunction()

# platform_area_tests(<area> <target> <source>...): a test program of the area, which sees the
# area's own headers.
function(platform_area_tests area target)
    add_gtest(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE platform_${area}_headers)
endfunction()
