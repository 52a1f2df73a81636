# Runs the game binary and checks its last line and exit code.
#   cmake -DGAME=... -DEXPECT=regex -DARGS="a;b;c" [-DANSWERED_SAVE=dir] -P expect_result.cmake
# ANSWERED_SAVE: the run's save directory, emptied first, in which the start-up statistics
# question has been answered no: every run starts from the same profile, whatever an earlier run
# saved (a claimed gun, a finished tutorial).
if(ANSWERED_SAVE)
  file(REMOVE_RECURSE "${ANSWERED_SAVE}")
  file(WRITE "${ANSWERED_SAVE}/qzdt.json" "{\"qzTarnwickAnalytics\": {\"type\": \"int\", \"value\": 0}}\n")
endif()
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
