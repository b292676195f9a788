# Every scene that brask-player names runs to its end with its own keys. The test scenes also run clean: they write
# nothing at warning level or above, which would go to the error stream. Keys of the user's replace a scene's own.

execute_process(COMMAND ${PLAYER} --list-scenes OUTPUT_VARIABLE listed RESULT_VARIABLE status)
string(REGEX REPLACE "\n$" "" listed "${listed}")
string(REPLACE "\n" ";" scenes "${listed}")
list(LENGTH scenes count)
if(NOT status EQUAL 0 OR count LESS 2)
  message(FATAL_ERROR "--list-scenes ended with ${status} after:\n${listed}")
endif()

# The first is the game itself, whose sample lacks some of its files.
list(GET scenes 0 game)
foreach(scene IN LISTS scenes)
  execute_process(COMMAND ${PLAYER} --scene ${scene} OUTPUT_VARIABLE output ERROR_VARIABLE errors
                  RESULT_VARIABLE status TIMEOUT 300)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "Scene ${scene} ended with ${status}:\n${errors}")
  elseif(NOT scene STREQUAL game AND NOT errors STREQUAL "")
    message(SEND_ERROR "Scene ${scene} reported:\n${errors}")
  elseif(output STREQUAL "")
    message(SEND_ERROR "Scene ${scene} printed nothing")
  endif()
endforeach()

execute_process(COMMAND ${PLAYER} --scene nowhere ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT errors MATCHES "no scene \"nowhere\"; --list-scenes names them")
  message(SEND_ERROR "An unknown scene ended with ${status}:\n${errors}")
endif()

# The camera shows (x, z) at the pixel (960 + 10 x, 540 + 10 z): the horse gallops to z -10, and stops within 0.9 of it.
execute_process(COMMAND ${PLAYER} --scene nav-push --keys 0.5:primary@960x440 OUTPUT_VARIABLE output
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT output MATCHES "unit 10000 horse at x -?0\\.0 z -(9|10)\\.[0-9]\n")
  message(SEND_ERROR "The horse did not follow the given keys:\n${output}")
endif()
