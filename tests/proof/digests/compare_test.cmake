# The battles of two seeds stand in for one battle from two builds.

function(expect_comparison given status pattern)
  execute_process(COMMAND ${DIGESTS} events ${given} COMMAND ${DIGESTS} compare arena/1
                  OUTPUT_VARIABLE output RESULT_VARIABLE actual)
  if(NOT actual EQUAL status OR NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "Comparing ${given} with arena/1 ended with ${actual} after:\n${output}")
  endif()
endfunction()

expect_comparison(arena/1 0 "^arena/1: all [0-9]+ events are the same")
expect_comparison(arena/3 1 "^arena/1: event [0-9]+ differs\n  input: [0-9]+ [A-Z].*\n  here:  [0-9]+ [A-Z]")
