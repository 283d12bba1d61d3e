# Install rules and packaging: `cmake --install` puts both programs, their
# manual pages (English, and Russian under ru/), their desktop entries, icon
# and AppStream metainfo, and the copyright and changelog under the prefix;
# `cpack` makes a Debian package of the same.
include(GNUInstallDirs)

# Folders made by the install are rwxr-xr-x whatever the umask, as a
# package's folders must be.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

# Manual pages and the changelog are installed compressed, as Debian wants
# them: gzip -9n stores no name and no time stamp, so the bytes stay the
# same from build to build. The changelog is compressed when CMake
# configures (and again whenever it changes); the manual pages are made and
# compressed once their programs are built (man/CMakeLists.txt).
find_program(GZIP_PROGRAM gzip REQUIRED)
function(square_compressed source output)
  get_filename_component(folder "${output}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND "${GZIP_PROGRAM}" -9nc "${source}" OUTPUT_FILE "${output}" COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
endfunction()

install(TARGETS ${SQUARE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (`--strip`, and the package) also drops the .comment
# section, the compilers' version strings, as Debian's dh_strip does. Mach-O
# has no such section (and Apple's strip no --remove-section).
if(NOT APPLE)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program ${SQUARE_PROGRAMS})
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()")
endif()
add_subdirectory(${PROJECT_SOURCE_DIR}/man ${PROJECT_BINARY_DIR}/man)
add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${PROJECT_BINARY_DIR}/packaging)
# The license as plain text in the build folder, for the packages that take
# it from there (the RPM's %license).
include(${PROJECT_SOURCE_DIR}/cmake/license_text.cmake)
square_license_text(${PROJECT_BINARY_DIR}/LICENSE LF)

# ==== The Debian package ====
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the ${PROJECT_NAME} developers")
set(CPACK_PACKAGE_CONTACT "${PROJECT_NAME} developers <${PROJECT_NAME}@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pythagorean square reading of a birth date, in a text console")
set(CPACK_PACKAGE_DESCRIPTION
  "Two terminal programs give the numerological reading called the
Pythagorean square (Russian: Kvadrat Pifagora) of a birth date typed as
DDMMYYYY. They count the digits 1 to 9 in the date and in four numbers
derived from it, and show the counts as a 3x3 square with the sums of its
rows, columns and diagonals and a Russian legend.

squarebox draws the square in a box of frame lines on two screens;
squaregrid shows it as a grid of colons and dashes on one page. Both draw
an 80x25 screen in xterm-like terminals, tmux and the Linux console, in
UTF-8, KOI8-R, CP1251 or IBM866, and write plain UTF-8 text when their
output is a pipe or a file.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies come from the libraries the binaries link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Reproducible: two builds of the same source give the same bytes. The
# package's time stamps are the source's (cmake/package_time.cmake, read when
# cpack runs, so a new commit needs no new configure); cpack writes every
# member owned by root, the modes of the .deb's own members are made
# independent of the umask (cmake/package_members.cmake), and the binaries
# name no build folder (cmake/hardening.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_time.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_members.cmake)
set(CPACK_SQUARE_SOURCE_DIR ${PROJECT_SOURCE_DIR})

# The source archive leaves out build trees and the repository.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git/")

include(CPack)
