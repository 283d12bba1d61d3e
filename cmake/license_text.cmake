# The license text of the Debian copyright file (packaging/copyright), as a
# plain text file for the packages that are not Debian's: the copyright line,
# a blank line and the MIT license, lines ended as NEWLINE_STYLE says.
function(square_license_text output newline_style)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/copyright copyright)
  string(REGEX REPLACE "^.*\nCopyright: ([^\n]*)\n.*\nLicense: MIT\n" "Copyright \\1\n\n" license "${copyright}")
  string(REGEX REPLACE "\n \\.\n" "\n\n" license "${license}")
  string(REGEX REPLACE "\n " "\n" license "${license}")
  string(REGEX REPLACE "^([^\n]*\n\n) " "\\1" license "${license}")
  file(CONFIGURE OUTPUT ${output} CONTENT "${license}" NEWLINE_STYLE ${newline_style})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/copyright)
endfunction()
