# vsk-events check refuses an effect's parameter outside the range of the
# saved field it sets, naming the file, the event and the line; the same
# scenario with the value at the range's end passes.
#   WORK (a fresh folder), TOOL (vsk-events), SCENARIO (the bundled scenario)
file(REMOVE_RECURSE ${WORK})
set(folder ${WORK}/data/scenarios/Edge)
file(MAKE_DIRECTORY ${folder}/events)
file(COPY ${SCENARIO}/countries.csv DESTINATION ${folder})
file(WRITE ${folder}/event_files.txt "data\\scenarios\\Edge\\events\\edge.xml\r\n")
foreach(type 5 4)
  file(WRITE ${folder}/events/edge.xml "<events>\n"
    "<event eventID=\"3\" countryID=\"1\" visibleByPlayer=\"0\" oneTimeChecking=\"0\"><options><option optionID=\"1\">"
    "<effects>\n<effect method=\"City.SetType\" param0=\"25\" param1=\"34\" param2=\"${type}\"/>\n"
    "</effects></option></options></event>\n</events>\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/home ${TOOL} check ${folder}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE code
    ERROR_VARIABLE err
    OUTPUT_QUIET
    TIMEOUT 60)
  if(type EQUAL 4)
    if(NOT code EQUAL 0)
      message(FATAL_ERROR "a type within its range was refused (exit code ${code}): ${err}")
    endif()
  elseif(NOT code EQUAL 1 OR NOT err MATCHES
         "edge\\.xml: event 3 \\(\\): effect \"City\\.SetType\" at line 3: param2 \\(Type\\) 5 is outside 0\\.\\.4")
    message(FATAL_ERROR "a type outside its range was not refused by name (exit code ${code}): ${err}")
  endif()
endforeach()

# A parameter that names nothing on the scenario's map (a country, a sea node,
# a city that is no port), a name longer than a unit keeps, a rule the rules
# block does not hold and a rule's value that is no number are refused by
# name; the same calls naming what exists pass.
file(COPY ${SCENARIO}/map.ksx ${SCENARIO}/cities.csv ${SCENARIO}/sea_nodes.csv DESTINATION ${folder})
set(good_effects "<effect method=\"AI.AddCountryToPress\" param0=\"4\" param1=\"17\"/>\n"
  "<effect method=\"AI.AddSeaZoneToPatrolList\" param0=\"1\" param1=\"3\" param2=\"1\"/>\n"
  "<effect method=\"AI.AddPortForObligatoryInvasion\" param0=\"4\" param1=\"25\" param2=\"34\" param3=\"0\"/>\n"
  "<effect method=\"Hex.AddNavalUnit\" param0=\"1\" param1=\"43\" paramString0=\"Town Class Escorts\"/>\n"
  "<effect method=\"Country.SetConst\" param0=\"1\" paramString0=\"SupplyLevels/MaximumSupply\" paramString1=\"12\"/>\n"
  "<effect method=\"Country.ChangeConst\" param0=\"1\" param1=\"2\" paramString0=\"SupplyLevels/MaximumSupply\"/>\n")
string(REPEAT "x" 100 long)
set(bad_effects "<effect method=\"AI.AddCountryToPress\" param0=\"4\" param1=\"99\"/>\n"
  "<effect method=\"AI.AddSeaZoneToPatrolList\" param0=\"1\" param1=\"9999\" param2=\"1\"/>\n"
  "<effect method=\"AI.AddPortForObligatoryInvasion\" param0=\"4\" param1=\"42\" param2=\"34\" param3=\"0\"/>\n"
  "<effect method=\"Hex.AddNavalUnit\" param0=\"1\" param1=\"43\" paramString0=\"${long}\"/>\n"
  "<effect method=\"Country.SetConst\" param0=\"1\" paramString0=\"SupplyLevels/MaximumSupply\" paramString1=\"12x\"/>\n"
  "<effect method=\"Country.ChangeConst\" param0=\"1\" param1=\"2\" paramString0=\"Supply/NoSuchRule\"/>\n")
foreach(case good bad)
  string(CONCAT effects ${${case}_effects})
  file(WRITE ${folder}/events/edge.xml "<events>\n"
    "<event eventID=\"3\" countryID=\"1\" visibleByPlayer=\"0\" oneTimeChecking=\"0\"><options><option optionID=\"1\">"
    "<effects>\n${effects}</effects></option></options></event>\n</events>\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/home ${TOOL} check ${folder}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE code
    ERROR_VARIABLE err
    OUTPUT_QUIET
    TIMEOUT 60)
  if(case STREQUAL good)
    if(NOT code EQUAL 0)
      message(FATAL_ERROR "calls naming what exists were refused (exit code ${code}): ${err}")
    endif()
  else()
    foreach(expected
        "line 3: param1 = 99 names no country"
        "line 4: param1 = 9999 names no sea node"
        "line 5: param1, param2: the city at \\(42, 34\\) is no port"
        "line 6: paramString0 \\(Name\\) has 100 characters, more than 99"
        "line 7: paramString1 \"12x\" is no number"
        "line 8: paramString0 \"Supply/NoSuchRule\" names no rule")
      if(NOT code EQUAL 1 OR NOT err MATCHES "edge\\.xml: event 3 \\(\\): effect \"[A-Za-z.]+\" at ${expected}")
        message(FATAL_ERROR "not refused by name: ${expected} (exit code ${code}): ${err}")
      endif()
    endforeach()
  endif()
endforeach()

# An events file nested deeper than the game reads is said without -v.
string(REPEAT "<a>" 300 open)
string(REPEAT "</a>" 300 close)
file(WRITE ${folder}/events/edge.xml "<events>${open}${close}</events>\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/home ${TOOL} check ${folder}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE code
  ERROR_VARIABLE err
  OUTPUT_QUIET
  TIMEOUT 60)
if(NOT err MATCHES "ERROR: [^\n]*edge\\.xml nests its elements deeper than 256 levels")
  message(FATAL_ERROR "the nesting refusal was not said (exit code ${code}): ${err}")
endif()
