# Read by cpack after it has made the package (CPACK_POST_BUILD_SCRIPTS).
# cpack gives the three members of a .deb (debian-binary, control.tar.gz,
# data.tar.gz) the modes that the build's umask left on their files, so that
# a build under umask 002 and one under 022 differ in those bytes. The .deb
# is put together again from the same members, each rw-r--r-- as dpkg-deb
# writes them; everything else of every header stays as cpack wrote it.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(work "${CPACK_TOPLEVEL_DIRECTORY}/members")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}")
  file(WRITE "${work}/magic" "!<arch>\n")
  file(WRITE "${work}/pad" "\n")
  set(parts "${work}/magic")
  set(at 8)
  foreach(member debian-binary control.tar.gz data.tar.gz)
    # An ar header is 60 characters of text: name (16), time (12),
    # owner (6), group (6), mode (8), size (10), and "`\n".
    file(READ "${deb}" header OFFSET ${at} LIMIT 60)
    string(SUBSTRING "${header}" 0 16 name)
    string(SUBSTRING "${header}" 48 10 size)
    string(STRIP "${name}" name)
    string(STRIP "${size}" size)
    set(file "${CPACK_TEMPORARY_DIRECTORY}/${member}")
    file(SIZE "${file}" file_size)
    if(NOT name MATCHES "^${member}/?$" OR NOT size EQUAL file_size)
      message(FATAL_ERROR "${deb}: the member at byte ${at} is not ${file}")
    endif()
    string(SUBSTRING "${header}" 0 40 before_mode)
    string(SUBSTRING "${header}" 48 12 after_mode)
    file(WRITE "${work}/${member}.header" "${before_mode}100644  ${after_mode}")
    list(APPEND parts "${work}/${member}.header" "${file}")
    math(EXPR odd "${size} % 2")
    if(odd)
      list(APPEND parts "${work}/pad")
    endif()
    math(EXPR at "${at} + 60 + ${size} + ${odd}")
  endforeach()
  file(SIZE "${deb}" deb_size)
  if(NOT at EQUAL deb_size)
    message(FATAL_ERROR "${deb}: more than the three members of a package")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E cat ${parts} OUTPUT_FILE "${deb}.members"
    COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME "${deb}.members" "${deb}")
  file(REMOVE_RECURSE "${work}")
endforeach()
