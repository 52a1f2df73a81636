# Runs the game binary and checks its last line and exit code.
#   cmake -DGAME=... -DEXPECT=regex -DARGS="a;b;c" -P expect_result.cmake
execute_process(COMMAND ${GAME} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" last "${out}")
if(NOT last MATCHES "${EXPECT}")
  message(FATAL_ERROR "last line \"${last}\" does not match \"${EXPECT}\"\n${err}")
endif()
message(STATUS "${last}")
