# A deliverable module: a shared object named like its Windows file ("cvaui.so" for
# CVAUI), exporting only what its sources mark with DLLEXPORT.
function(add_module target file_stem)
    add_library(${target} SHARED ${ARGN})
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${file_stem}
        PREFIX ""
        SUFFIX ".so"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

# A test program whose every test runs in its own process; its tests carry the program's name
# as their label (ctest -L spooler_tests). A test may take two minutes, three times as long
# under a sanitizer.
function(add_gtest target)
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE test_main)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(timeout 120)
    if(SANITIZERS)
        set(timeout 360)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${timeout} LABELS ${target})
endfunction()

# A benchmark program (Google Benchmark) with a fresh root directory of its own, built with
# everything and run by hand: build/benchmarks/<target>.
function(add_benchmark target)
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE benchmark::benchmark test_main)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()
