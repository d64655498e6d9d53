# Resource scripts (.rc: STRINGTABLE, DIALOGEX, BITMAP, VERSIONINFO) compiled into the standard
# .res format and embedded in a module. The system's C preprocessor (cpp) runs first, with
# RC_INVOKED defined, so scripts share headers of ids with the code; llvm-windres compiles its
# output (its own --preprocessor option runs clang whatever it names, so cpp runs on its own).
find_program(RESOURCE_COMPILER
    NAMES llvm-windres llvm-windres-17 llvm-windres-16 llvm-windres-15 llvm-windres-14 REQUIRED)
find_program(RESOURCE_PREPROCESSOR NAMES cpp REQUIRED)
enable_language(ASM)

set(MODULE_RESOURCES_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})

# Sets `out` to the command that compiles `script` into the .res file `output` (see
# CompileResourceScript.cmake): UTF-8 scripts, resources in language 1033 unless the script
# says otherwise, headers and files found next to the script and in INCLUDES. DEPFILE
# receives the headers the script includes.
function(resource_compile_command out script output)
    cmake_parse_arguments(PARSE_ARGV 3 ARG "" "DEPFILE" "INCLUDES")
    get_filename_component(scriptDirectory ${script} DIRECTORY)
    string(JOIN "$<SEMICOLON>" includes ${scriptDirectory} ${ARG_INCLUDES})
    set(${out} ${CMAKE_COMMAND}
        -DRESOURCE_PREPROCESSOR=${RESOURCE_PREPROCESSOR}
        -DRESOURCE_COMPILER=${RESOURCE_COMPILER}
        -DSCRIPT=${script}
        -DOUTPUT=${output}
        -DINCLUDES=${includes}
        -DDEPFILE=${ARG_DEPFILE}
        -P ${MODULE_RESOURCES_DIRECTORY}/CompileResourceScript.cmake
        PARENT_SCOPE)
endfunction()

# add_module_resources(target script.rc [INCLUDES dirs...] [DEPENDS files...])
# Compiles the script when it, a header it includes or a DEPENDS file changes (a broken script
# fails the build with the compiler's message) and embeds the .res image in the target, which
# exports it as platform_resource_image_start/_size for FindResourceW and LoadStringW.
# One script per target.
function(add_module_resources target script)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "INCLUDES;DEPENDS")
    get_filename_component(script ${script} ABSOLUTE)
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
    resource_compile_command(command ${script} ${base}.res DEPFILE ${base}.d INCLUDES ${ARG_INCLUDES})
    add_custom_command(OUTPUT ${base}.res
        COMMAND ${command}
        DEPENDS ${script} ${ARG_DEPENDS} ${MODULE_RESOURCES_DIRECTORY}/CompileResourceScript.cmake
        DEPFILE ${base}.d
        COMMENT "Compiling the resources of ${target} from ${script}"
        VERBATIM)

    set(RESOURCE_IMAGE ${base}.res)
    configure_file(${MODULE_RESOURCES_DIRECTORY}/module_resources.S.in ${base}.S @ONLY)
    target_sources(${target} PRIVATE ${base}.S)
    set_source_files_properties(${base}.S PROPERTIES OBJECT_DEPENDS ${base}.res)
    # Assembler sources have no link rule of their own: a resource-only target links as C++.
    get_target_property(linkerLanguage ${target} LINKER_LANGUAGE)
    if(NOT linkerLanguage)
        set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
    endif()

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE
            -Wl,--export-dynamic-symbol=platform_resource_image_start
            -Wl,--export-dynamic-symbol=platform_resource_image_size)
    endif()
endfunction()
