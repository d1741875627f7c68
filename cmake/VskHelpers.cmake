# Helpers shared by every subsystem's CMakeLists.txt.

# Unity builds: each library and test program compiles its sources in batches,
# one translation unit per batch, so the headers (and the sanitizers' work on
# them) are compiled once per batch instead of once per file. File-local names
# (anonymous namespaces, static functions, constants, types, macros) must
# therefore be unique within a target. A source that cannot share a batch sets
# SKIP_UNITY_BUILD_INCLUSION; -DVSK_UNITY=OFF builds every file on its own.
option(VSK_UNITY "Compile the libraries and test programs in unity batches" ON)
set(VSK_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")
# VSK_CHECK_ALONE: beside the unity batches, every source of the libraries
# and test programs is compiled on its own for its diagnostics only
# (-fsyntax-only, no object code), so a file that compiles only thanks to an
# earlier file of its batch fails the check. `make test` configures it on and
# `make check-alone` (which CI runs) builds the checks, target check_alone;
# they are ordinary build steps, redone only for changed files.
option(VSK_CHECK_ALONE "Also compile each source on its own, syntax only" OFF)
option(VSK_WHOLE_RUNS "Also run each test program whole, shuffled and twice (CTest label whole)" ON)

# vsk_check_alone(<target> [PCH_FROM <pch target>] <deps>...): an object
# library "<target>_alone" with the target's sources, include folders,
# definitions and dependencies, each source its own translation unit,
# compiled by cmake/syntax_only.sh. A source that opens one of the target's
# unity batches is not compiled again (its batch showed it compiles on its
# own; cmake/syntax_only.sh). A test program's sources are checked with the
# precompiled GoogleTest header that every build of them is compiled with
# (PCH_FROM); a library's with nothing but what they include.
function(vsk_check_alone name)
  if(NOT VSK_CHECK_ALONE OR NOT VSK_UNITY)
    return()
  endif()
  cmake_parse_arguments(ARG "" "PCH_FROM" "" ${ARGN})
  get_target_property(sources ${name} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  add_library(${name}_alone OBJECT ${sources})
  target_link_libraries(${name}_alone PRIVATE ${ARG_UNPARSED_ARGUMENTS})
  # Read when the build is generated: the caller may add to them later.
  target_include_directories(${name}_alone PRIVATE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name}_alone PRIVATE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  if(ARG_PCH_FROM)
    target_precompile_headers(${name}_alone REUSE_FROM ${ARG_PCH_FROM})
  endif()
  # Built by the target check_alone (`make check-alone`, which CI runs after
  # `make test`), not by the build of everything: the checks are a lint of
  # the sources, and about half a fresh test build's processor time.
  set_target_properties(${name}_alone PROPERTIES
    CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/syntax_only.sh
    EXCLUDE_FROM_ALL ON)
  set_property(GLOBAL APPEND PROPERTY VSK_ALONE_TARGETS ${name}_alone)
endfunction()

# vsk_unity(<target>): compile the target's sources in unity batches.
function(vsk_unity name)
  if(VSK_UNITY)
    set_target_properties(${name} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${VSK_UNITY_BATCH_SIZE})
    # A test fixture in an anonymous namespace is file-local as intended; GCC
    # only sees that it comes from an included file, not the main one.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# vsk_library(<name> SOURCES ... [DEPS ...])
# A static library of game logic. Sources include each other as "core/log.h" etc.
function(vsk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  vsk_unity(${name})
  vsk_check_alone(${name} ${ARG_DEPS})
  # The sanitized build optimises the game's libraries a little (CMakeLists.txt).
  if(VSK_SANITIZE)
    target_compile_options(${name} PRIVATE -O1)
  endif()
  set_property(GLOBAL APPEND PROPERTY VSK_LOGIC_LIBRARIES ${name})
endfunction()

# vsk_test(<name> [OWN_PCH] SOURCES ... [DEPS ...])
# A GoogleTest program registered with CTest; tests run from the build tree
# with VSK_SOURCE_DIR pointing at the repository (for data files). OWN_PCH:
# the program changes its compile options and precompiles its own header.
function(vsk_test name)
  cmake_parse_arguments(ARG "OWN_PCH" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  if(ARG_PROPERTIES)
    set(ARG_PROPERTIES PROPERTIES ${ARG_PROPERTIES})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # Programs with the game lock check after each test that it was given back.
  # The check is compiled once, on its own, for all of them.
  set(lock_users vsk_framework vsk_world vsk_units vsk_game vsk_events vsk_ai vsk_gui vsk_menus vsk_dialogs)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep IN_LIST lock_users)
      if(NOT TARGET vsk_game_lock_check)
        add_library(vsk_game_lock_check OBJECT ${PROJECT_SOURCE_DIR}/tests/support/game_lock_check.cpp)
        target_include_directories(vsk_game_lock_check PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
        target_link_libraries(vsk_game_lock_check PRIVATE GTest::gtest)
      endif()
      target_sources(${name} PRIVATE $<TARGET_OBJECTS:vsk_game_lock_check>)
      break()
    endif()
  endforeach()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  # Programs that hold the game have a main of their own: a save made in a
  # test is read back by the test program itself (tests/support/test_main.cpp).
  # Compiled once, on its own, for all of them.
  set(main GTest::gtest_main)
  set(game_users vsk_world vsk_units vsk_game vsk_events vsk_ai vsk_menus vsk_dialogs)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep IN_LIST game_users)
      if(NOT TARGET vsk_test_main)
        add_library(vsk_test_main OBJECT ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
        target_include_directories(vsk_test_main PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
        target_link_libraries(vsk_test_main PRIVATE GTest::gtest)
      endif()
      target_sources(${name} PRIVATE $<TARGET_OBJECTS:vsk_test_main>)
      set(main)
      break()
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest ${main} GTest::gmock)
  target_compile_definitions(${name} PRIVATE VSK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The test programs share one precompiled GoogleTest header; those on the
  # SDL back-end get their own (its compile definitions would not match).
  set(pch_from vsk_test_pch)
  if(ARG_OWN_PCH OR vsk_platform IN_LIST ARG_DEPS)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    set(pch_from ${name})
  else()
    if(NOT TARGET vsk_test_pch)
      file(WRITE ${CMAKE_BINARY_DIR}/vsk_test_pch.cpp "")
      add_library(vsk_test_pch OBJECT ${CMAKE_BINARY_DIR}/vsk_test_pch.cpp)
      target_link_libraries(vsk_test_pch PRIVATE GTest::gtest GTest::gmock)
      target_compile_definitions(vsk_test_pch PRIVATE VSK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
      target_precompile_headers(vsk_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    target_precompile_headers(${name} REUSE_FROM vsk_test_pch)
  endif()
  vsk_unity(${name})
  # A program with options of its own (OWN_PCH) is left out of the check.
  if(NOT ARG_OWN_PCH)
    vsk_check_alone(${name} PCH_FROM ${pch_from} ${ARG_DEPS} GTest::gtest GTest::gmock)
  endif()
  # The environment goes through a launcher: an ENVIRONMENT list passed through
  # gtest_discover_tests would be split at its semicolons. The system's env
  # starts in a tenth of the time CMake's own takes, once for each test.
  find_program(VSK_ENV_PROGRAM env)
  set(launcher ${CMAKE_COMMAND} -E env)
  if(VSK_ENV_PROGRAM)
    set(launcher ${VSK_ENV_PROGRAM})
  endif()
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
    ${launcher}
    VSK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home
    SDL_VIDEODRIVER=offscreen
    SDL_AUDIODRIVER=dummy)
  # A test on its own skips LeakSanitizer's search at exit and the
  # registration of the program's instrumented globals at its start (each
  # about 0.1 s of processor time in each of well over a thousand processes;
  # a test program has up to a million globals, string literals most of
  # them), unless its program's whole run does not run it in full: which
  # tests keep AddressSanitizer's defaults is one table,
  # VSK_SANITIZER_DEFAULTS (tests/CMakeLists.txt), read in one place,
  # tests/order/LeakChecks.cmake.in, once CTest knows every test.
  if(VSK_SANITIZE AND VSK_WHOLE_RUNS)
    set_property(GLOBAL APPEND PROPERTY VSK_TEST_PROGRAMS ${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ${ARG_PROPERTIES})
  # Beside each test on its own, the program whole: its tests shuffled, twice
  # in one process, so that what one test leaves behind (a cache, a setting,
  # a pending request) meets the others in every order. A failure names the
  # order's seed (--gtest_random_seed=N reruns it).
  # The whole games of VSK_WHOLE_RUN_LEAVES_OUT (tests/CMakeLists.txt) run on
  # their own only: each loads its game afresh, and twice more they would
  # double the run's time.
  if(VSK_WHOLE_RUNS)
    set(filter)
    if(VSK_WHOLE_RUN_LEAVES_OUT)
      list(JOIN VSK_WHOLE_RUN_LEAVES_OUT ":" filter)
      set(filter "--gtest_filter=-${filter}")
    endif()
    add_test(NAME ${name}.whole COMMAND ${name} --gtest_shuffle --gtest_repeat=2 --gtest_brief=1 ${filter}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # VSK_WHOLE_RUN: a test may leave out there what repeats work its run on
    # its own has done (the fuzz cases, tests/fuzz/harness.h).
    set_tests_properties(${name}.whole PROPERTIES LABELS whole TIMEOUT 2400 ENVIRONMENT VSK_WHOLE_RUN=1)
  endif()
endfunction()

# vsk_benchmark(<name> SOURCES ... [DEPS ...]): a Google Benchmark program (not run by CTest).
function(vsk_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(game_users vsk_world vsk_units vsk_game vsk_events vsk_ai vsk_menus vsk_dialogs)
  if(NOT TARGET benchmark::benchmark)
    find_package(benchmark QUIET)
  endif()
  if(TARGET benchmark::benchmark)
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    # Programs that hold the game read their saves back themselves
    # (bench/support/bench_main.cpp).
    set(main benchmark::benchmark_main)
    foreach(dep IN LISTS ARG_DEPS)
      if(dep IN_LIST game_users)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support/bench_main.cpp)
        set_source_files_properties(${PROJECT_SOURCE_DIR}/bench/support/bench_main.cpp
          TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        set(main)
        break()
      endif()
    endforeach()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark ${main})
    vsk_unity(${name})
  endif()
endfunction()
