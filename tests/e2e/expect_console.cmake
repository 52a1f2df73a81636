# Runs the game binary and checks what it prints, stdout and stderr together: at most
# MAX_LINES lines (when given) and a line matching each of the regexes in EXPECT.
#   cmake -DGAME=... -DMAX_LINES=9 "-DEXPECT=re1;re2" -DARGS="a;b;c" -P expect_console.cmake
execute_process(COMMAND ${GAME} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
set(all "${err}${out}")
string(REGEX MATCHALL "[^\n]*\n" lines "${all}")
list(LENGTH lines count)
if(DEFINED MAX_LINES AND count GREATER MAX_LINES)
  message(FATAL_ERROR "printed ${count} lines, more than ${MAX_LINES}:\n${all}")
endif()
foreach(re IN LISTS EXPECT)
  if(NOT all MATCHES "${re}")
    message(FATAL_ERROR "no line matches \"${re}\":\n${all}")
  endif()
endforeach()
message(STATUS "${count} lines")
