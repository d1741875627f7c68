# vsk-load on the bundled scenario, its save loaded as a saved game and saved
# again: both saves hold the same files with the same bytes, apart from the
# save's date line of Info.ini.
#   WORK (a fresh folder), TOOL (vsk-load), SOURCE (the repository)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/data/scenarios/Europe1939/ DESTINATION ${WORK}/S)
# Unit files where the scenario has none yet.
foreach(pair "land_units.csv|#Land units" "air_units.csv|#Air units" "naval_units.csv|#Naval units"
        "unit_names.csv|# names")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  if(NOT EXISTS ${WORK}/S/${name})
    file(WRITE ${WORK}/S/${name} "${text}")
  endif()
endforeach()
foreach(step "S;0;a" "a;6;b" "a;7;c")
  list(GET step 0 from)
  list(GET step 1 mode)
  list(GET step 2 to)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/home ${TOOL} ${WORK}/${from} --mode ${mode} --save ${WORK}/${to}
    WORKING_DIRECTORY ${SOURCE}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 120)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "vsk-load ${from} --mode ${mode} failed (${code}):\n${out}\n${err}")
  endif()
endforeach()
file(GLOB filesA RELATIVE ${WORK}/a ${WORK}/a/*)
file(GLOB filesB RELATIVE ${WORK}/b ${WORK}/b/*)
if(NOT filesA STREQUAL filesB)
  message(FATAL_ERROR "the saves hold different files:\n${filesA}\n${filesB}")
endif()
foreach(name IN LISTS filesA)
  file(READ ${WORK}/a/${name} bytesA HEX)
  file(READ ${WORK}/b/${name} bytesB HEX)
  if(name STREQUAL "Info.ini")
    file(STRINGS ${WORK}/a/${name} bytesA REGEX "^[^D]|^D[^a]")
    file(STRINGS ${WORK}/b/${name} bytesB REGEX "^[^D]|^D[^a]")
  endif()
  if(NOT bytesA STREQUAL bytesB)
    message(FATAL_ERROR "${name} differs between the saves")
  endif()
endforeach()
list(LENGTH filesA count)
message(STATUS "${count} files equal after the round trip")

# Under a file-size limit (ulimit -f) a save fails with its reason on
# standard error, the old save of the folder kept, and the tool ends with
# exit code 1, not killed by the limit's signal.
file(MAKE_DIRECTORY ${WORK}/d)
file(WRITE ${WORK}/d/Info.ini "old")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/home
    sh -c "ulimit -f 16 && exec \"$0\" \"$@\"" ${TOOL} ${WORK}/a --mode 6 --save ${WORK}/d
  WORKING_DIRECTORY ${SOURCE}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 120)
if(NOT code EQUAL 1 OR NOT err MATCHES "could not save into [^\n]*/d: cannot write [^\n]*File too large")
  message(FATAL_ERROR "a save past the file-size limit ended with ${code}:\n${err}")
endif()
file(READ ${WORK}/d/Info.ini old)
file(GLOB left RELATIVE ${WORK} ${WORK}/d/* ${WORK}/.d.*)
if(NOT old STREQUAL "old" OR NOT left STREQUAL "d/Info.ini")
  message(FATAL_ERROR "the failed save did not keep the old folder as it was: ${left}")
endif()
message(STATUS "a save past the file-size limit says \"File too large\"")
