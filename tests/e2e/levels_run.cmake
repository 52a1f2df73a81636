# The bot plays levels A-B through the menus from a fresh save directory; the save file must
# then hold the coins the finish panels paid, the level after B and no losing streak. A second
# run without --level must resume where the first stopped.
#   cmake -DGAME=... -DSAVE=dir -DFROM=1 -DTO=3 -DNEXT=1 -P levels_run.cmake
file(REMOVE_RECURSE "${SAVE}")
execute_process(COMMAND ${GAME} --headless --bot --levels ${FROM}-${TO} --seed 7 --seconds 600 --save-dir ${SAVE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}\n${err}")
endif()
math(EXPR count "${TO} - ${FROM} + 1")
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" last "${out}")
if(NOT last STREQUAL "result: won ${count} of ${count} levels")
  message(FATAL_ERROR "last line \"${last}\"\n${out}")
endif()
# The coins the level lines say were paid.
string(REGEX MATCHALL "paid [0-9]+ coins" paid "${out}")
set(total 0)
foreach(p IN LISTS paid)
  string(REGEX REPLACE "paid ([0-9]+) coins" "\\1" n "${p}")
  math(EXPR total "${total} + ${n}")
endforeach()
file(READ "${SAVE}/qzdt.json" save)
string(JSON coins GET "${save}" qzTarnwickCoins value)
string(JSON lastLevel GET "${save}" qzTarnwickLastLevel value)
string(JSON streak GET "${save}" qzTarnwickDoubleLose value)
math(EXPR expected "50 + ${total}")
if(NOT coins EQUAL expected OR NOT total GREATER 0)
  message(FATAL_ERROR "qzTarnwickCoins ${coins}, expected 50 + ${total} paid\n${out}")
endif()
if(NOT lastLevel EQUAL NEXT OR NOT streak EQUAL 0)
  message(FATAL_ERROR "qzTarnwickLastLevel ${lastLevel} (expected ${NEXT}), qzTarnwickDoubleLose ${streak}")
endif()
message(STATUS "${out}")
# The next start of the game resumes at the saved level.
execute_process(COMMAND ${GAME} --headless --bot --seed 7 --seconds 300 --save-dir ${SAVE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out2 ERROR_VARIABLE err2)
string(STRIP "${out2}" out2)
string(REGEX MATCH "[^\n]*$" last2 "${out2}")
if(NOT rc EQUAL 0 OR NOT last2 MATCHES "^result: (won|lost) level ${NEXT} in")
  message(FATAL_ERROR "the second run did not resume at level ${NEXT}: \"${last2}\"\n${err2}")
endif()
message(STATUS "resumed: ${last2}")
