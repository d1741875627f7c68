# Runs a developer tool in a game folder of its own (the data and the string
# base linked) with a user folder that holds a game log and checks that the
# tool left that log byte for byte as it was.
#   WORK (a fresh folder), TOOL (the program), GAME_DIR (the build's game
#   folder), ARGS (its arguments, separated by '|')
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home/Voskara)
file(CREATE_LINK ${GAME_DIR}/data ${WORK}/data SYMBOLIC)
file(CREATE_LINK ${GAME_DIR}/lang_ENG.db ${WORK}/lang_ENG.db SYMBOLIC)
set(log ${WORK}/home/Voskara/ConsoleOut.txt)
file(WRITE ${log} "the game's own log, which a tool must never touch\r\n")
file(SHA256 ${log} before)
string(REPLACE "|" ";" args "${ARGS}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/home ${TOOL} ${args}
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
# Files only: the lists of saves make the empty "Saves" folder, as in the game.
file(GLOB_RECURSE others LIST_DIRECTORIES false ${WORK}/home/Voskara/*)
list(LENGTH others count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${TOOL} wrote into the user folder: ${others}")
endif()
# The tool ran its course: a refused command line would leave the log alone
# without showing anything.
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${TOOL} ended with exit code ${code}")
endif()
message(STATUS "${TOOL} left the game's log alone")
file(REMOVE_RECURSE ${WORK})
