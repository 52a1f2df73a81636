# Runs the game twice and compares the two runs' last lines: RELATION "same" or "different".
# A and B are argument lists ("a;b;c"); each run gets a fresh save directory under WORK.
#   cmake -DGAME=... -DWORK=dir -DA="..." -DB="..." -DRELATION=same -P compare_results.cmake
file(REMOVE_RECURSE ${WORK})
foreach(run A B)
  execute_process(COMMAND ${GAME} ${${run}} --save-dir ${WORK}/save-${run}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run}: exit code ${rc}\n${out}\n${err}")
  endif()
  string(STRIP "${out}" out)
  string(REGEX MATCH "[^\n]*$" last_${run} "${out}")
  if(NOT last_${run} MATCHES "^result: ")
    message(FATAL_ERROR "run ${run} ended without a result line: \"${last_${run}}\"\n${err}")
  endif()
endforeach()
if(RELATION STREQUAL "same" AND NOT last_A STREQUAL last_B)
  message(FATAL_ERROR "the runs differ:\n  ${last_A}\n  ${last_B}")
elseif(RELATION STREQUAL "different" AND last_A STREQUAL last_B)
  message(FATAL_ERROR "the runs end alike: ${last_A}")
endif()
message(STATUS "${last_A} / ${last_B}")
