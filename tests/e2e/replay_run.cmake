# Records a run (the arguments in ARGS, with --record) and plays the replay back; both start
# from a fresh save directory. The replay must end with the recorded run's result line.
#   cmake -DGAME=... -DWORK=dir -DEXPECT=regex -DARGS="a;b" -P replay_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(last_line out text)
  string(STRIP "${text}" text)
  string(REGEX MATCH "[^\n]*$" line "${text}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()
execute_process(COMMAND ${GAME} ${ARGS} --save-dir ${WORK}/save-record --record ${WORK}/run.replay
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "recording: exit code ${rc}\n${out}\n${err}")
endif()
last_line(recorded "${out}")
if(NOT recorded MATCHES "${EXPECT}")
  message(FATAL_ERROR "recording ended with \"${recorded}\", not \"${EXPECT}\"\n${err}")
endif()
execute_process(COMMAND ${GAME} --replay ${WORK}/run.replay --save-dir ${WORK}/save-replay
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "replay: exit code ${rc}\n${out}\n${err}")
endif()
last_line(replayed "${out}")
if(NOT replayed STREQUAL recorded)
  message(FATAL_ERROR "the replay ended with \"${replayed}\", the recorded run with \"${recorded}\"\n${err}")
endif()
message(STATUS "${replayed}")
