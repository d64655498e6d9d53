# Fuzz targets for the readers of outside input. A fuzz target is one source that defines
# LLVMFuzzerTestOneInput (and LLVMFuzzerInitialize when it needs a root directory or a printer)
# and a checked-in folder of inputs, its corpus.
#
# add_fuzz_target(<name> <source> CORPUS <folder> [LIBRARIES <library>...])
#
# With clang the target is a libFuzzer program (CODING.md says how to fuzz with it); with any
# other compiler it is a plain program that runs the inputs it is given. Either way the test
# <name>.Corpus runs every input of the corpus once, so each input that once failed stays a
# regression test.
function(add_fuzz_target name source)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "CORPUS" "LIBRARIES")
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # libFuzzer is linked as a library, after a sanitizer's runtime, which must come first.
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
        target_link_libraries(${name} PRIVATE ${CLANG_RUNTIME_DIRECTORY}/libclang_rt.fuzzer-x86_64.a)
        set(corpusOnly -runs=0)
    else()
        target_link_libraries(${name} PRIVATE fuzz_corpus_runner)
    endif()
    get_filename_component(corpus ${ARG_CORPUS} ABSOLUTE)
    add_test(NAME ${name}.Corpus COMMAND ${name} ${corpusOnly} ${corpus})
    set_tests_properties(${name}.Corpus PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()
