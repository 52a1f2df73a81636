# Runs the game binary and checks its last line and exit code; with ALSO, a line of its log
# (either stream) must match that regex too; with NEVER, no line may match that one.
# FRESH names a save directory removed first, so that the run starts from a fresh save.
# ANSWERED_SAVE names one removed first too, in which the start-up statistics question has then
# been answered no: every run starts from the same profile, whatever an earlier run saved (a
# claimed gun, a finished tutorial), and plays its level from the same moment.
#   cmake -DGAME=... -DEXPECT=regex [-DALSO=regex] [-DNEVER=regex] [-DFRESH=dir] [-DANSWERED_SAVE=dir]
#         -DARGS="a;b;c" -P expect_result.cmake
if(FRESH)
  file(REMOVE_RECURSE "${FRESH}")
endif()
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
if(ALSO AND NOT "${out}\n${err}" MATCHES "${ALSO}")
  message(FATAL_ERROR "no line matches \"${ALSO}\"\n${out}\n${err}")
endif()
if(NEVER AND "${out}\n${err}" MATCHES "${NEVER}")
  message(FATAL_ERROR "a line matches \"${NEVER}\"\n${out}\n${err}")
endif()
message(STATUS "${last}")
