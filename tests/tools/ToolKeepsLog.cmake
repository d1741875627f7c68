# Runs a developer tool with a user folder that holds a game log and checks
# that the tool left that log byte for byte as it was.
#   WORK (a fresh folder), TOOL (the program), ARGS (its arguments, ';'-separated)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home/Voskara)
set(log ${WORK}/home/Voskara/ConsoleOut.txt)
file(WRITE ${log} "the game's own log, which a tool must never touch\r\n")
file(SHA256 ${log} before)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/home ${TOOL} ${ARGS}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE code
  OUTPUT_QUIET ERROR_QUIET
  TIMEOUT 120)
if(NOT EXISTS ${log})
  message(FATAL_ERROR "${TOOL} removed the game's log")
endif()
file(SHA256 ${log} after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "${TOOL} changed the game's log (exit code ${code})")
endif()
file(GLOB others ${WORK}/home/Voskara/*)
list(LENGTH others count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${TOOL} wrote into the user folder: ${others}")
endif()
message(STATUS "${TOOL} left the game's log alone (exit code ${code})")
