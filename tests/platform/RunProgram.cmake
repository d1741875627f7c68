# Runs the game program in a working folder of its own under the offscreen
# video driver and checks how it ended.
#   PROGRAM, GAME_DIR (holds data/ and lang_ENG.db), WORK (a fresh folder),
#   DRIVER (SDL video driver), FRAMES, EXPECT_CODE, EXPECT_LOG (lines that
#   must stand in ConsoleOut.txt in this order, separated by '|'),
#   SCREENSHOT (ON: a PNG must be written), EXTRA_ENV (optional NAME=value
#   settings for the program, separated by '|'),
#   EXPECT_STDERR (lines that must stand on standard error, separated by '|'),
#   INTRO (ON: no "disable_intro", the intro videos play),
#   FORBID_LOG (texts no line of ConsoleOut.txt may hold, separated by '|'),
#   RUN_TIMEOUT (optional, seconds; 60 by default)
# Run as a script (cmake -P): the policies of the project's own version, so
# that list commands keep empty elements without a warning at every call.
cmake_policy(VERSION 3.25)
if(NOT RUN_TIMEOUT)
  set(RUN_TIMEOUT 60)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
file(CREATE_LINK ${GAME_DIR}/data ${WORK}/data SYMBOLIC)
if(EXISTS ${GAME_DIR}/lang_ENG.db)
  file(CREATE_LINK ${GAME_DIR}/lang_ENG.db ${WORK}/lang_ENG.db SYMBOLIC)
endif()
if(NOT INTRO)
  file(TOUCH ${WORK}/disable_intro)
endif()

# DRIVER "none": no driver named and no display, as on a machine without one.
if(DRIVER STREQUAL "none")
  set(video --unset=SDL_VIDEODRIVER --unset=DISPLAY --unset=WAYLAND_DISPLAY)
else()
  set(video SDL_VIDEODRIVER=${DRIVER})
endif()
set(extra)
if(EXTRA_ENV)
  string(REPLACE "|" ";" extra "${EXTRA_ENV}")
endif()
# The leak checker does not scan thread-local storage: with the dynamic TLS of
# the many libraries the GL driver loads, its scan of a thread's TLS can crash
# the checker itself at exit (a fault of the sanitizer runtime). The system
# libraries' own leaks that TLS would have hidden are suppressed in lsan.supp.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${video} ${extra}
    SDL_AUDIODRIVER=dummy XDG_DATA_HOME=${WORK}/home
    VSK_EXIT_AFTER_FRAMES=${FRAMES} VSK_SCREENSHOT=${WORK}/shot.png
    ASAN_OPTIONS=detect_leaks=1
    LSAN_OPTIONS=use_tls=0:suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp
    ${PROGRAM}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE code
  ERROR_VARIABLE errors
  TIMEOUT ${RUN_TIMEOUT})
if(NOT code STREQUAL EXPECT_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}; standard error:\n${errors}")
endif()
if(EXPECT_STDERR)
  string(REPLACE "|" ";" wanted "${EXPECT_STDERR}")
  foreach(want IN LISTS wanted)
    string(FIND "${errors}" "${want}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "\"${want}\" missing on standard error:\n${errors}")
    endif()
  endforeach()
endif()

set(log ${WORK}/home/Voskara/ConsoleOut.txt)
if(NOT EXISTS ${log})
  message(FATAL_ERROR "no ConsoleOut.txt")
endif()
file(STRINGS ${log} lines ENCODING UTF-16LE)
# One pass over the log: each wanted line is looked for after the previous
# one was found (list(GET) by index would walk the list at every read).
string(REPLACE "|" ";" wanted "${EXPECT_LOG}")
list(LENGTH wanted wanted_count)
set(next 0)
if(next LESS wanted_count)
  list(GET wanted ${next} want)
  foreach(line IN LISTS lines)
    string(FIND "${line}" "${want}" at)
    if(NOT at EQUAL -1)
      math(EXPR next "${next} + 1")
      if(NOT next LESS wanted_count)
        break()
      endif()
      list(GET wanted ${next} want)
    endif()
  endforeach()
endif()
if(next LESS wanted_count)
  string(REPLACE ";" "\n" all "${lines}")
  message(FATAL_ERROR "log line \"${want}\" missing or out of order in:\n${all}")
endif()
if(FORBID_LOG)
  string(REPLACE "|" ";" forbidden "${FORBID_LOG}")
  foreach(line IN LISTS lines)
    foreach(text IN LISTS forbidden)
      string(FIND "${line}" "${text}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "the log holds \"${text}\": ${line}")
      endif()
    endforeach()
  endforeach()
endif()

if(SCREENSHOT)
  if(NOT EXISTS ${WORK}/shot.png)
    message(FATAL_ERROR "no screenshot written")
  endif()
  file(READ ${WORK}/shot.png magic LIMIT 8 HEX)
  if(NOT magic STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "the screenshot is not a PNG (${magic})")
  endif()
  # The picture has the configured size (the default 1024 x 768).
  file(READ ${WORK}/shot.png size OFFSET 16 LIMIT 8 HEX)
  if(NOT size STREQUAL "0000040000000300")
    message(FATAL_ERROR "the screenshot is not 1024 x 768 (${size})")
  endif()
endif()
# SCREENSHOT_VARIED (ON): the picture is not one colour (the map was drawn).
if(SCREENSHOT_VARIED)
  # Debian's own Python, which has python3-pil.
  find_program(python3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  execute_process(
    COMMAND ${python3} -c "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); sys.exit(0 if im.getextrema() != tuple((v[0], v[0]) for v in im.getextrema()) else 1)" ${WORK}/shot.png
    RESULT_VARIABLE varied)
  if(NOT varied EQUAL 0)
    message(FATAL_ERROR "the screenshot is one colour")
  endif()
endif()
message(STATUS "program ended as expected")
