# The programs. Each is a folder named after it whose CMakeLists declares it
# with square_program(); the top CMakeLists lists the folders in
# SQUARE_PROGRAMS. Everything else a program has is made from that list:
# the install and the Debian package (cmake/install.cmake, with its desktop
# entry, <program>/<program>.desktop), the zip (cmake/windows_package.cmake),
# its manual pages (man/, with its own parts of them,
# <program>/man/<program>.1.in and <program>/man/ru/<program>.1.in), the web
# page's module (web/), the benchmark (bench/), the end-to-end, install and
# wine suites (tests/, with the program's own <program>/tests/e2e_test.py)
# and the fuzz targets (fuzz/).
#
# What the suites and the C++ that serves every program learn of the list
# they read from two files that square_write_program_list() makes in the
# build: programs.json (for the Python suites, through SQUARE_PROGRAMS_FILE)
# and the header square/programs.hpp (the target square_program_list).

# square_program(<name>
#   SOURCES <file>...          the computation, the screens and the run:
#                              the library <name>_core, with include/
#   TESTS <file>...            its unit tests: <name>_tests
#   EXAMPLE_KEYS <keys>        the keys of its manual pages' example, as
#                              printf takes them (\n for Enter)
#   EXAMPLE_SCREEN <n>         which screen of that run's text dump the
#                              pages show, counted from 1
#   RESULT_SCREENS <n>         the screens after the date, each left by a
#                              key: a whole run's text dump is the title
#                              and these
#   PAGE_TITLE <text>          what the web page says of it, after its
#                              name, in its list of programs
#   FUZZ_SQUARE_MAX_LEN <n>)   the longest text worth giving its
#                              computation's fuzz target (fuzz/: its folder's
#                              fuzz/square_fuzz.cpp and fuzz/run_fuzz.cpp,
#                              their seeds in fuzz/corpus/square/ and run/)
# Its folder holds tests/stages.json too, the stages the terminal suites
# stop at in a run (tests/e2e/tmux_harness.py): a list of
#   {"stage": <its name>, "keys": <typed from the start to get there>,
#    "screen": <which of the model's screens for those keys it shows,
#               from 0, or "read": the one during the read>}
# from the title to the last screen, which one key more leaves.
# The executable <name> is src/main.cpp on this platform's terminal back end;
# the web edition has its own entry point and links <name>_core alone.
function(square_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "EXAMPLE_KEYS;EXAMPLE_SCREEN;RESULT_SCREENS;PAGE_TITLE;FUZZ_SQUARE_MAX_LEN"
    "SOURCES;TESTS")
  if(NOT name IN_LIST SQUARE_PROGRAMS)
    message(FATAL_ERROR "square_program(${name}): ${name} is not in SQUARE_PROGRAMS")
  endif()
  # The name is a C++ namespace and part of the web entry's symbol.
  if(NOT name MATCHES "^[a-z][a-z0-9_]*$")
    message(FATAL_ERROR "square_program(${name}): a program's name is lower-case letters, digits and _")
  endif()
  if(NOT ARG_SOURCES OR NOT ARG_TESTS OR NOT DEFINED ARG_EXAMPLE_KEYS OR NOT ARG_EXAMPLE_SCREEN
     OR NOT ARG_RESULT_SCREENS MATCHES "^[1-9][0-9]*$" OR NOT ARG_PAGE_TITLE
     OR NOT ARG_FUZZ_SQUARE_MAX_LEN MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "square_program(${name}) needs SOURCES, TESTS, EXAMPLE_KEYS, EXAMPLE_SCREEN, "
                        "RESULT_SCREENS, PAGE_TITLE and FUZZ_SQUARE_MAX_LEN")
  endif()
  set(stages_file ${CMAKE_CURRENT_SOURCE_DIR}/tests/stages.json)
  if(NOT EXISTS ${stages_file})
    message(FATAL_ERROR "square_program(${name}): its stages, ${stages_file}, are missing")
  endif()

  add_library(${name}_core STATIC ${ARG_SOURCES})
  target_include_directories(${name}_core PUBLIC include)
  target_link_libraries(${name}_core PUBLIC console_core PRIVATE square_warnings)

  if(TARGET console)
    add_executable(${name} src/main.cpp)
    target_link_libraries(${name} PRIVATE ${name}_core console square_warnings square_program)
  endif()

  if(SQUARE_BUILD_TESTS)
    add_executable(${name}_tests ${ARG_TESTS})
    target_link_libraries(${name}_tests PRIVATE ${name}_core console_testing square_warnings GTest::gtest_main)
    square_add_gtest(${name}_tests)
  endif()

  set_property(GLOBAL PROPERTY square_${name}_example_keys "${ARG_EXAMPLE_KEYS}")
  set_property(GLOBAL PROPERTY square_${name}_example_screen "${ARG_EXAMPLE_SCREEN}")
  set_property(GLOBAL PROPERTY square_${name}_result_screens "${ARG_RESULT_SCREENS}")
  set_property(GLOBAL PROPERTY square_${name}_fuzz_square_max_len "${ARG_FUZZ_SQUARE_MAX_LEN}")
  set_property(GLOBAL PROPERTY square_${name}_page_title "${ARG_PAGE_TITLE}")

  # Its entry in programs.json; reading the stages checks that they are JSON.
  file(READ ${stages_file} stages)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${stages_file})
  _square_json_string(keys "${ARG_EXAMPLE_KEYS}")
  _square_json_string(page_title "${ARG_PAGE_TITLE}")
  set(entry "{}")
  string(JSON entry SET "${entry}" name "\"${name}\"")
  string(JSON entry SET "${entry}" example_keys "${keys}")
  string(JSON entry SET "${entry}" example_screen ${ARG_EXAMPLE_SCREEN})
  string(JSON entry SET "${entry}" result_screens ${ARG_RESULT_SCREENS})
  string(JSON entry SET "${entry}" page_title "${page_title}")
  string(JSON entry SET "${entry}" stages "${stages}")
  set_property(GLOBAL PROPERTY square_${name}_entry "${entry}")
endfunction()

# `text` as a JSON string.
function(_square_json_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Once every program's folder has declared it: programs.json, each
# program's entry in the order of SQUARE_PROGRAMS, with the package's name;
# and square/programs.hpp, which includes each program's header and defines
# SQUARE_FOR_EACH_PROGRAM(X) as X(<name>, <result screens>) for each, for
# the C++ that serves every program; square/program_screens.hpp includes
# each program's tests/named_screens.hpp, its screens for the browser tests
# (<name>::screens::named_screens()).  The target square_program_list gives
# that header and links every program's core.
function(square_write_program_list)
  set(programs "[]")
  set(includes "")
  set(screens "")
  set(entries "")
  set(index 0)
  foreach(program IN LISTS SQUARE_PROGRAMS)
    get_property(entry GLOBAL PROPERTY square_${program}_entry)
    if(NOT entry)
      message(FATAL_ERROR "${program} is in SQUARE_PROGRAMS, but its folder declares no square_program(${program})")
    endif()
    string(JSON programs SET "${programs}" ${index} "${entry}")
    math(EXPR index "${index} + 1")
    get_property(result_screens GLOBAL PROPERTY square_${program}_result_screens)
    string(APPEND includes "#include \"${program}/${program}.hpp\"\n")
    string(APPEND screens "#include \"${program}/tests/named_screens.hpp\"\n")
    string(APPEND entries " X(${program}, ${result_screens})")
  endforeach()
  set(json "{}")
  string(JSON json SET "${json}" package "\"${PROJECT_NAME}\"")
  string(JSON json SET "${json}" programs "${programs}")
  set(SQUARE_PROGRAMS_FILE ${PROJECT_BINARY_DIR}/programs.json PARENT_SCOPE)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/programs.json CONTENT "@json@\n" @ONLY)

  set(header "// Made by CMake from SQUARE_PROGRAMS (cmake/programs.cmake).\n#pragma once\n\n")
  string(APPEND header "${includes}\n#define SQUARE_FOR_EACH_PROGRAM(X)${entries}\n")
  set(folder ${PROJECT_BINARY_DIR}/program_list)
  file(CONFIGURE OUTPUT ${folder}/square/programs.hpp CONTENT "@header@" @ONLY)
  set(header "// Made by CMake from SQUARE_PROGRAMS (cmake/programs.cmake).\n#pragma once\n\n${screens}")
  file(CONFIGURE OUTPUT ${folder}/square/program_screens.hpp CONTENT "@header@" @ONLY)
  add_library(square_program_list INTERFACE)
  target_include_directories(square_program_list INTERFACE ${folder})
  square_program_cores(cores)
  target_link_libraries(square_program_list INTERFACE ${cores})
endfunction()

# The programs' cores, for what links every program (the web page's module,
# the benchmark).
function(square_program_cores out)
  list(TRANSFORM SQUARE_PROGRAMS APPEND _core OUTPUT_VARIABLE cores)
  set(${out} ${cores} PARENT_SCOPE)
endfunction()

# <NAME><suffix>=<path> for each program, a list for a test's ENVIRONMENT:
# the path is <template> with <program> replaced by the program's name (by
# default its built executable).
function(square_program_environment out suffix)
  if(ARGC GREATER 2)
    set(template "${ARGV2}")
  else()
    set(template "$<TARGET_FILE:<program>>")
  endif()
  set(entries)
  foreach(program IN LISTS SQUARE_PROGRAMS)
    string(TOUPPER ${program} variable)
    string(REPLACE "<program>" ${program} path "${template}")
    list(APPEND entries "${variable}${suffix}=${path}")
  endforeach()
  set(${out} ${entries} PARENT_SCOPE)
endfunction()
