# vsk-history refuses a damaged milestones table with exit code 2 and a line
# that names the fault, before any game plays (a country the scenario lacks:
# after the first impulse).
#   WORK (a fresh folder), TOOL (vsk-history), GAME (the game folder)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(head "id;milestone;kind;countries;cities;by;target;real_date;source\n")
set(good "poland;Poland falls;falls;Poland;;1939-12-01;9;6 Oct 1939;a history\n")
# Each case: a name, the table's line after a good one (',' for ';', which
# a CMake list cannot hold), the words expected.
set(cases
  "fields|short,Too few,falls,Poland,,1939-12-01,9,6 Oct 1939|9 fields expected, found 8"
  "kind|k,Kind,fell,Poland,,,,x,y|is none of falls, stands, peace-inside-alliances, holds"
  "date|d,Date,falls,Poland,,1939-13-01,,x,y|is not YYYY-MM-DD"
  "target|t,Target,falls,Poland,,,11,x,y|is not 0 to 10"
  "twice|poland,Again,falls,Poland,,,,x,y|is empty or not unique"
  "nobody|n,Nobody,falls, + ,,,,x,y|no country named"
  "peace-dated|a,Peace,peace-inside-alliances,,,1945-01-01,,x,y|takes no date"
  "peace-named|a,Peace,peace-inside-alliances,Poland,,,,x,y|names no country"
  "watch-dated|w,Watch,never-at-war,Poland+Germany,,1945-01-01,,x,y|takes no date"
  "war-alone|w,Alone,never-at-war,Poland,,,,x,y|names two countries or more"
  "holds-two|h,Two,holds,Poland+Germany,Warsaw,,,x,y|names one country"
  "holds-nothing|h,Nothing,holds,Poland,,,,x,y|milestone names its cities"
  "falls-city|f,City,falls,Poland,Warsaw,,,x,y|milestone names no city"
  "half-undated|k,Half,keeps-half,Poland,,,,x,y|takes a date"
  "after-undated|f,After,falls-after,Poland,,,,x,y|takes a date"
  "unknown|u,Unknown,stands,Atlantis,,,,x,y|names Atlantis, which the scenario lacks"
  "unknown-city|u,Unknown,holds,Poland,Atlantis,,,x,y|names the city Atlantis, which the scenario lacks")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 line)
  list(GET parts 2 expected)
  string(REPLACE "," ";" line "${line}")
  file(WRITE ${WORK}/${name}.csv "# a damaged table\n${head}${good}${line}\n")
  execute_process(
    COMMAND ${TOOL} --seeds 1 --impulses 1 --milestones ${WORK}/${name}.csv
    WORKING_DIRECTORY ${GAME}
    RESULT_VARIABLE code
    OUTPUT_QUIET
    ERROR_VARIABLE errors
    TIMEOUT 120)
  if(NOT code EQUAL 2)
    message(FATAL_ERROR "${name}: exit code ${code}, 2 expected\n${errors}")
  endif()
  string(FIND "${errors}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: \"${expected}\" expected on standard error, found:\n${errors}")
  endif()
endforeach()
message(STATUS "every damaged table refused")
