# Plays a battle, and shows the example server its replay and a copy that claims more damage.

execute_process(COMMAND ${BATTLE} play --save-replay honest.json OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(READ honest.json replay)
string(REGEX REPLACE "\"TotalDamageHp\": *[0-9]+" "\"TotalDamageHp\":999999999" replay "${replay}")
file(WRITE forged.json "${replay}")

execute_process(COMMAND ${SERVER} ${DATA} honest.json forged.json OUTPUT_VARIABLE verdicts RESULT_VARIABLE status)
if(NOT status EQUAL 1 OR NOT verdicts MATCHES "^accepted\nrefused: TotalDamageHp is [0-9]+, not 999999999\n$")
  message(FATAL_ERROR "The server ended with ${status} after:\n${verdicts}")
endif()
