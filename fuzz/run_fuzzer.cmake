# Runs one fuzzer as a test: first each kept regression input alone, then a brief fuzzing run from a fixed seed.
#   cmake -DFUZZER=<program> -DSECONDS=<n> -DFOUND=<folder> -DSEEDS=<folder> -DREGRESSIONS=<folder> -P run_fuzzer.cmake

file(GLOB regressions ${REGRESSIONS}/*)
if(regressions)
  execute_process(COMMAND ${FUZZER} -rss_limit_mb=2048 ${regressions} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "a kept regression input fails again")
  endif()
endif()

set(corpora ${FOUND})
if(EXISTS ${SEEDS})
  list(APPEND corpora ${SEEDS})
endif()
execute_process(COMMAND ${FUZZER} -seed=1 -max_total_time=${SECONDS} -timeout=25 -rss_limit_mb=2048
                        -print_final_stats=1 ${corpora}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a fault; its input is in the working folder")
endif()
