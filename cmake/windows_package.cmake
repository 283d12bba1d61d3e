# The Windows edition's zip: the programs, a README in Russian and English,
# and the license, in one folder.  `cpack --preset windows` (or the
# workflow preset windows) makes it with CMake's own archiver.
install(TARGETS ${SQUARE_PROGRAMS} RUNTIME DESTINATION .)

# Text files with Windows line ends, for Notepad and the console's `type`.
include(${PROJECT_SOURCE_DIR}/cmake/readme_programs.cmake)
square_readme_programs("${SQUARE_PROGRAMS}" "" .exe ".\\" "для Windows" "for Windows")
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${PROJECT_BINARY_DIR}/windows-package/README.txt
  @ONLY NEWLINE_STYLE CRLF)
include(${PROJECT_SOURCE_DIR}/cmake/license_text.cmake)
square_license_text(${PROJECT_BINARY_DIR}/windows-package/LICENSE.txt CRLF)
install(FILES ${PROJECT_BINARY_DIR}/windows-package/README.txt ${PROJECT_BINARY_DIR}/windows-package/LICENSE.txt
  DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the ${PROJECT_NAME} developers")
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
