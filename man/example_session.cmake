# Makes a manual page: the language's text that all the pages share
# (COMMON) with the program's own parts written into it (OWN), its name
# (NAME) and the other programs (OTHERS, separated by commas) for SEE ALSO;
# then runs the built program on the example's keys with a pipe as its
# output, and writes into the page the keys as the example's command types
# them (for @EXAMPLE_KEYS@) and the screen of that text dump which the page
# shows (for @EXAMPLE_SCREEN@); then the page compressed, as it is
# installed. So a text of the program is written once, in its source, and
# the page always shows what it prints.
#
#   cmake -DPROGRAM=<built program> -DNAME=<name> -DOTHERS=<names> -DKEYS=<keys>
#         -DSCREEN=<n> -DCOMMON=<common.1.in> -DOWN=<program.1.in> -DPAGE=<page>
#         -DGZIP=<gzip> [-DEMULATOR=<emulator>] -P example_session.cmake
#
# EMULATOR, where given, runs the program (a build for another processor).
# KEYS are written as in the page's printf command, with \n for a line feed.
# SCREEN counts the screens of the dump from 1. The program's own parts are
# each a line `.\"@ FIELD` and the lines under it, up to the next such line;
# what comes before the first is the file's comment.
cmake_minimum_required(VERSION 3.25)

foreach(name PROGRAM NAME OTHERS KEYS SCREEN COMMON OWN PAGE GZIP)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "example_session.cmake: ${name} is not given")
  endif()
endforeach()

# The program's run on the keys, from a file of them.
string(REPLACE "\\n" "\n" key_bytes "${KEYS}")
if(key_bytes MATCHES "\\\\")
  message(FATAL_ERROR "example_session.cmake: the keys have an escape other than \\n: ${KEYS}")
endif()
file(WRITE "${PAGE}.keys" "${key_bytes}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" INPUT_FILE "${PAGE}.keys"
  OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE status)
file(REMOVE "${PAGE}.keys")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with status ${status} on the example's keys: ${errors}")
endif()

# The dump is screens of rows, each screen ended by a line with a form feed.
string(ASCII 12 form_feed)
set(rest "${dump}")
set(number 0)
unset(shown)
while(TRUE)
  string(FIND "${rest}" "${form_feed}\n" end)
  if(end EQUAL -1)
    break()
  endif()
  math(EXPR number "${number} + 1")
  if(number EQUAL SCREEN)
    string(SUBSTRING "${rest}" 0 ${end} shown)
  endif()
  math(EXPR after "${end} + 2")
  string(SUBSTRING "${rest}" ${after} -1 rest)
endwhile()
if(NOT DEFINED shown)
  message(FATAL_ERROR "${PROGRAM} wrote ${number} screens on the example's keys, no screen ${SCREEN}")
endif()

# The screen as the lines of an example: without its empty rows at the
# bottom; backslashes and minus signs escaped; an empty row, or one that
# would start with a control character, led by \& so that it is text.
string(REGEX REPLACE "\n+$" "" shown "${shown}")
string(REPLACE "\\" "\\e" shown "${shown}")
string(REPLACE "-" "\\-" shown "${shown}")
set(shown "\n${shown}\n")
string(REPLACE "\n." "\n\\&." shown "${shown}")
string(REPLACE "\n'" "\n\\&'" shown "${shown}")
while(shown MATCHES "\n\n")
  string(REPLACE "\n\n" "\n\\&\n" shown "${shown}")
endwhile()
string(LENGTH "${shown}" length)
math(EXPR length "${length} - 2")
string(SUBSTRING "${shown}" 1 ${length} shown)
string(REPLACE "\\" "\\e" keys_shown "${KEYS}")

# The shared text, without the lines that are the template's own comments.
file(READ "${COMMON}" page)
string(REGEX REPLACE "\n\\.\\\\\"#[^\n]*" "" page "\n${page}")
string(SUBSTRING "${page}" 1 -1 page)

# The program's own parts, each into its @FIELD@.
file(READ "${OWN}" own)
set(marker "\n.\\\"@ ")
string(LENGTH "${marker}" marker_length)
string(FIND "\n${own}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${OWN} has no part")
endif()
string(SUBSTRING "\n${own}" ${at} -1 rest)
while(NOT rest STREQUAL "")
  string(SUBSTRING "${rest}" ${marker_length} -1 rest)
  string(FIND "${rest}" "\n" end)
  string(SUBSTRING "${rest}" 0 ${end} field)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${rest}" ${end} -1 rest)
  string(FIND "${rest}" "${marker}" end)
  if(end EQUAL -1)
    string(REGEX REPLACE "\n$" "" text "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} text)
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endif()
  if(NOT field MATCHES "^[A-Z_]+$" OR field MATCHES "^(PROGRAM|PROGRAM_TITLE|SEE_ALSO|EXAMPLE_KEYS|EXAMPLE_SCREEN)$")
    message(FATAL_ERROR "${OWN}: a part named \"${field}\"")
  endif()
  string(FIND "${page}" "@${field}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${OWN} has a part ${field}, which ${COMMON} does not take")
  endif()
  string(REPLACE "@${field}@" "${text}" page "${page}")
endwhile()

# Its name, and the other programs' pages.
string(TOUPPER "${NAME}" title)
string(REPLACE "," ";" others "${OTHERS}")
list(TRANSFORM others REPLACE "^(.+)$" ".BR \\1 (1)")
list(JOIN others ",\n" see_also)
string(REPLACE "@PROGRAM@" "${NAME}" page "${page}")
string(REPLACE "@PROGRAM_TITLE@" "${title}" page "${page}")
string(REPLACE "@SEE_ALSO@" "${see_also}" page "${page}")

foreach(field EXAMPLE_KEYS EXAMPLE_SCREEN)
  string(FIND "${page}" "@${field}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${COMMON} and ${OWN} have no @${field}@")
  endif()
endforeach()
string(REGEX REPLACE "@(EXAMPLE_KEYS|EXAMPLE_SCREEN)@" "" unfilled "${page}")
if(unfilled MATCHES "@([A-Z_]+)@")
  message(FATAL_ERROR "${OWN} has no part ${CMAKE_MATCH_1} for ${COMMON}")
endif()
string(REPLACE "@EXAMPLE_KEYS@" "${keys_shown}" page "${page}")
string(REPLACE "@EXAMPLE_SCREEN@" "${shown}" page "${page}")
file(WRITE "${PAGE}" "${page}")

# gzip -9n stores no name and no time stamp: the same bytes from build to build.
execute_process(COMMAND "${GZIP}" -9nc "${PAGE}" OUTPUT_FILE "${PAGE}.gz" COMMAND_ERROR_IS_FATAL ANY)
