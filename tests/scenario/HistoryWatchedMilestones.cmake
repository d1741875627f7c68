# vsk-history's milestones on the cities held and on wars never to come, on
# one game (seed 1) that stops when Poland falls: each row is met or missed
# as that game went, and the report names the seed and what broke a row.
#   WORK (a fresh folder), TOOL (vsk-history), GAME (the game folder)
cmake_policy(SET CMP0007 NEW)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/table.csv "id;milestone;kind;countries;cities;by;target;real_date;source
poland;Poland falls;falls;Poland;;1939-12-01;;x;y
warsaw-taken;Germany's alliance never takes Warsaw;never-taken-by;Germany;Warsaw;;;x;y
paris-taken;Germany's alliance never takes Paris;never-taken-by;Germany;Paris;;;x;y
poland-warsaw;Poland holds Warsaw;holds;Poland;Warsaw;;;x;y
germany-cities;Germany holds Berlin and Munich;holds;Germany;Berlin+Munich;;;x;y
poland-dated;Poland holds Warsaw and Krakow on its first day;holds;Poland;Warsaw+Krakow;1939-08-31;;x;y
poland-half;Poland keeps half its cities;keeps-half;Poland;;1939-08-31;;x;y
germany-half;Germany keeps half its cities;keeps-half;Germany;;1939-08-31;;x;y
poland-after;Poland falls after its first day;falls-after;Poland;;1939-08-31;;x;y
poland-after-late;Poland falls after 1 Dec 1939;falls-after;Poland;;1939-12-01;;x;y
german-polish-peace;Germany and Poland never at war;never-at-war;Germany+Poland;;;;x;y
british-soviet-peace;Britain and the Soviet Union never at war;never-at-war;United Kingdom+Soviet Union;;;;x;y
")
execute_process(
  COMMAND ${TOOL} --seeds 1 --require poland --milestones ${WORK}/table.csv --out ${WORK}/out
  WORKING_DIRECTORY ${GAME}
  RESULT_VARIABLE code
  OUTPUT_QUIET
  ERROR_VARIABLE errors
  TIMEOUT 280)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}, 0 expected\n${errors}")
endif()
file(READ ${WORK}/out/report.md report)
# Each case: the table's row as the report begins it, then whether seed 1
# meets it; a missed watched row also has its line in the list of breaches.
set(cases
  "Germany's alliance never takes Warsaw|0/1|Warsaw held by Germany"
  "Germany's alliance never takes Paris|1/1"
  "Poland holds Warsaw|0/1|Warsaw held by Germany"
  "Germany holds Berlin and Munich|1/1"
  "Poland holds Warsaw and Krakow on its first day|1/1"
  "Poland keeps half its cities|0/1| of the 12 cities held on 31 Aug 1939"
  "Germany keeps half its cities|1/1"
  "Poland falls after its first day|1/1"
  "Poland falls after 1 Dec 1939|0/1"
  "Germany and Poland never at war|0/1|Germany and Poland at war"
  "Britain and the Soviet Union never at war|1/1")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 row)
  list(GET parts 1 seeds)
  list(LENGTH parts n)
  # A count of one seed may lie anywhere from 0 to 1 by chance.
  string(REGEX MATCH "\n\\| ${row} \\| x \\| y \\| [^|]+ \\| ${seeds} \\| 0-1 \\|" found "${report}")
  if(NOT found)
    message(FATAL_ERROR "the row \"${row}\" with ${seeds} expected in the report:\n${report}")
  endif()
  if(n GREATER 2)
    list(GET parts 2 what)
    string(REGEX MATCH "\n\\| ${row} \\| 1 \\| [^|]+ \\| [^|\n]*${what} \\|" said "${report}")
    if(NOT said)
      message(FATAL_ERROR "seed 1's breach of \"${row}\" (${what}) expected in the report:\n${report}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
message(STATUS "every watched milestone as the game went")
