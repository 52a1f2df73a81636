# Runs the game binary and checks that it fails (a non-zero exit) with a line matching EXPECT.
#   cmake -DGAME=... -DEXPECT=regex -DARGS="a;b;c" -P expect_failure.cmake
execute_process(COMMAND ${GAME} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "exit code 0, expected a failure\n${out}\n${err}")
endif()
if(NOT "${out}\n${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "no line matches \"${EXPECT}\"\n${out}\n${err}")
endif()
