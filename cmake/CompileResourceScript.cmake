# Compiles a resource script into a .res file: the C preprocessor first, then the resource
# compiler on its output. Run by `cmake -P` with RESOURCE_PREPROCESSOR, RESOURCE_COMPILER,
# SCRIPT, OUTPUT, INCLUDES (directories) and DEPFILE (optional) set.
set(preprocessed ${OUTPUT}.i)
set(preprocessorArguments -P -xc -DRC_INVOKED)
set(compilerArguments --no-preprocess --input-format=rc --output-format=res
    --codepage=65001 --language=0x0409)
foreach(directory ${INCLUDES})
    list(APPEND preprocessorArguments -I${directory})
    list(APPEND compilerArguments --include-dir=${directory})
endforeach()
if(DEPFILE)
    list(APPEND preprocessorArguments -MD -MF ${DEPFILE} -MT ${OUTPUT})
endif()

execute_process(
    COMMAND ${RESOURCE_PREPROCESSOR} ${preprocessorArguments} ${SCRIPT} -o ${preprocessed}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Preprocessing ${SCRIPT} failed")
endif()
execute_process(
    COMMAND ${RESOURCE_COMPILER} ${compilerArguments} ${preprocessed} -o ${OUTPUT}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "Compiling ${SCRIPT} failed")
endif()
