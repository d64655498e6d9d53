# Runs COMMAND; passes only when it fails and its output matches EXPECTED_MESSAGE.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "The command succeeded: ${COMMAND}")
endif()
if(NOT output MATCHES "${EXPECTED_MESSAGE}")
    message(FATAL_ERROR "The command failed without the expected message:\n${output}")
endif()
message(STATUS "Failed as expected:\n${output}")
