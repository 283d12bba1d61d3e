# The programs. Each is a folder named after it whose CMakeLists declares it
# with square_program(); the top CMakeLists lists the folders in
# SQUARE_PROGRAMS. Everything else a program has is made from that list:
# the install and the Debian package (cmake/install.cmake, with its desktop
# entry, <program>/<program>.desktop), the zip (cmake/windows_package.cmake),
# its manual pages (man/, with its own parts of them,
# <program>/man/<program>.1.in and <program>/man/ru/<program>.1.in), the web
# page's module (web/), the benchmark (bench/), the end-to-end, install and
# wine suites (tests/: tests/e2e/test_<program>.py among them) and the fuzz
# targets (fuzz/).

# square_program(<name>
#   SOURCES <file>...          the computation, the screens and the run:
#                              the library <name>_core, with include/
#   TESTS <file>...            its unit tests: <name>_tests
#   EXAMPLE_KEYS <keys>        the keys of its manual pages' example, as
#                              printf takes them (\n for Enter)
#   EXAMPLE_SCREEN <n>)        which screen of that run's text dump the
#                              pages show, counted from 1
# The executable <name> is src/main.cpp on this platform's terminal back end;
# the web edition has its own entry point and links <name>_core alone.
function(square_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "EXAMPLE_KEYS;EXAMPLE_SCREEN" "SOURCES;TESTS")
  if(NOT name IN_LIST SQUARE_PROGRAMS)
    message(FATAL_ERROR "square_program(${name}): ${name} is not in SQUARE_PROGRAMS")
  endif()
  if(NOT ARG_SOURCES OR NOT ARG_TESTS OR NOT DEFINED ARG_EXAMPLE_KEYS OR NOT ARG_EXAMPLE_SCREEN)
    message(FATAL_ERROR "square_program(${name}) needs SOURCES, TESTS, EXAMPLE_KEYS and EXAMPLE_SCREEN")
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
