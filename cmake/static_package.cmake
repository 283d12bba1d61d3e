# The tarball of the static Linux build (the preset musl): both programs,
# which need no library of the system, their manual pages in English and
# Russian, a README and the license, laid out as a prefix: unpacked into
# ~/.local (tar --strip-components=1), the programs are on PATH and man
# finds their pages.  `cpack --preset musl` (or the workflow preset musl)
# makes it.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

install(TARGETS ${SQUARE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The pages are made by running the programs, which run here.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_subdirectory(${PROJECT_SOURCE_DIR}/man ${PROJECT_BINARY_DIR}/man)

include(${PROJECT_SOURCE_DIR}/cmake/license_text.cmake)
square_license_text(${PROJECT_BINARY_DIR}/static-package/LICENSE LF)
# The README names the programs and the processor they are for.
include(${PROJECT_SOURCE_DIR}/cmake/readme_programs.cmake)
square_readme_programs("${SQUARE_PROGRAMS}" bin/ "" "" "для любого Linux на ${CMAKE_SYSTEM_PROCESSOR}"
  "for any ${CMAKE_SYSTEM_PROCESSOR} Linux")
configure_file(${PROJECT_SOURCE_DIR}/packaging/static/README.in ${PROJECT_BINARY_DIR}/static-package/README @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/static-package/README ${PROJECT_BINARY_DIR}/static-package/LICENSE
  DESTINATION .)

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the ${PROJECT_NAME} developers")
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
