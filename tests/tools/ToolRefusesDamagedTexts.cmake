# Runs a developer tool that needs the game's texts in a game folder whose
# string base is missing, then damaged, and checks that it ends with exit
# code 1 and a line naming lang_ENG.db and the fault.
#   WORK (a fresh folder), TOOL (the program), DATA (the data folder),
#   ARGS (its arguments, separated by '|'), MISSING ("noted": a tool that
#   plays on without a string base says so and ends with exit code 0)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
file(CREATE_LINK ${DATA} ${WORK}/data SYMBOLIC)
string(REPLACE "|" ";" args "${ARGS}")
# Each case: a name, the string base's bytes ("none": no file, "empty": no bytes), the words expected.
set(cases
  "missing|none|ERROR: cannot open the string base lang_ENG.db (is it missing?)"
  "damaged|not a string base|ERROR: the string base lang_ENG.db is damaged: "
  "empty|empty|ERROR: the string base lang_ENG.db is damaged: ")
if(MISSING STREQUAL "noted")
  list(POP_FRONT cases)
  list(PREPEND cases "missing|none|no string base (lang_ENG.db) in this folder")
endif()
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 bytes)
  list(GET parts 2 expected)
  file(REMOVE ${WORK}/lang_ENG.db)
  if(bytes STREQUAL "empty")
    file(WRITE ${WORK}/lang_ENG.db "")
  elseif(NOT bytes STREQUAL "none")
    file(WRITE ${WORK}/lang_ENG.db "${bytes}")
  endif()
  set(want 1)
  if(name STREQUAL "missing" AND MISSING STREQUAL "noted")
    set(want 0)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/home ${TOOL} ${args}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE errors
    TIMEOUT 120)
  if(NOT code EQUAL want)
    message(FATAL_ERROR "${name}: exit code ${code}, ${want} expected\n${out}${errors}")
  endif()
  string(FIND "${errors}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: \"${expected}\" expected on standard error, found:\n${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
message(STATUS "${TOOL} refused the missing and the damaged string base")
