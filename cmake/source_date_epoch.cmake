# The time of the source, in seconds since 1970, for every time stamp that a
# package carries (SOURCE_DATE_EPOCH, as reproducible builds define it):
# what the environment says, if it says; else the time of the last commit,
# in a git checkout of the source; else the date of the changelog's latest
# entry, as Debian's own tools take it for a package.
function(square_source_date_epoch source_dir out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()

  find_program(SQUARE_GIT git)
  if(SQUARE_GIT)
    # Only a checkout of this source: not a repository that holds an
    # unpacked source archive somewhere inside it.
    execute_process(COMMAND "${SQUARE_GIT}" -C "${source_dir}" rev-parse --show-toplevel
      OUTPUT_VARIABLE top RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${source_dir}" source)
      if(top STREQUAL source)
        execute_process(COMMAND "${SQUARE_GIT}" -C "${source_dir}" log -1 --format=%ct
          OUTPUT_VARIABLE committed RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT failed AND committed MATCHES "^[0-9]+$")
          set(${out} "${committed}" PARENT_SCOPE)
          return()
        endif()
      endif()
    endif()
  endif()

  # The trailer line of the latest entry: " -- NAME <MAIL>  Tue, 22 Dec 2026 00:00:00 +0000".
  file(STRINGS "${source_dir}/packaging/changelog" trailers REGEX "^ -- ")
  list(GET trailers 0 latest)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT latest MATCHES
     "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "No date in the changelog's trailer line: ${latest}")
  endif()
  set(day ${CMAKE_MATCH_1})
  list(FIND months ${CMAKE_MATCH_2} month)
  set(year ${CMAKE_MATCH_3})
  set(seconds_of_day "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
  set(offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  if(month LESS 0)
    message(FATAL_ERROR "No month in the changelog's trailer line: ${latest}")
  endif()
  # Days since 1970-01-01 of a date of the Gregorian calendar, with the year
  # taken to start in March, so that a leap day is the last day of its year.
  math(EXPR month "${month} + 1")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR epoch "(${era} * 146097 + ${day_of_era} - 719468) * 86400 + ${seconds_of_day} - ${offset}")
  set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
