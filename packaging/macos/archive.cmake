# Makes the macOS archive: both programs as universal executables (the
# arm64 and x86_64 builds joined with lipo), their manual pages in English
# and Russian, the README and the license, in one folder laid out as the
# static Linux tarball is: unpacked into ~/.local, the programs are on PATH
# and man finds their pages.
#
#   cmake -DARM64_BUILD=<build/macos-arm64> -DX86_64_BUILD=<build/macos-x86_64>
#         -DNATIVE_BUILD=<a native build> -DVERSION=<version> -DOUTPUT=<folder>
#         -P packaging/macos/archive.cmake
#
# The macOS builds make no manual pages (nothing here runs their programs);
# a native build of the same sources makes the same pages, and its
# programs.json names the programs and the package.  The archive's
# time stamps are the source's (SOURCE_DATE_EPOCH or the last commit).
cmake_minimum_required(VERSION 3.25)

foreach(name ARM64_BUILD X86_64_BUILD NATIVE_BUILD VERSION OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "archive.cmake: ${name} is not given")
  endif()
endforeach()
foreach(folder ARM64_BUILD X86_64_BUILD NATIVE_BUILD OUTPUT)
  get_filename_component(${folder} "${${folder}}" ABSOLUTE)
endforeach()
get_filename_component(PROJECT_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(PAGES ${NATIVE_BUILD}/man)
file(READ ${NATIVE_BUILD}/programs.json list)
string(JSON package GET "${list}" package)
string(JSON count LENGTH "${list}" programs)
set(programs)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON program GET "${list}" programs ${index} name)
  list(APPEND programs ${program})
endforeach()
find_program(LIPO NAMES llvm-lipo llvm-lipo-14 REQUIRED)

set(top ${package}-${VERSION}-macos-universal)
set(work ${OUTPUT}/${top}.work)
set(folder ${work}/${top})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${folder}/bin)

foreach(program IN LISTS programs)
  set(joined ${folder}/bin/${program})
  execute_process(COMMAND ${LIPO} -create ${ARM64_BUILD}/${program}/${program} ${X86_64_BUILD}/${program}/${program}
    -output ${joined} COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD ${joined} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  foreach(language en ru)
    if(language STREQUAL "en")
      set(pages ${folder}/share/man/man1)
    else()
      set(pages ${folder}/share/man/${language}/man1)
    endif()
    file(COPY ${PAGES}/${language}/${program}.1.gz DESTINATION ${pages}
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
endforeach()

include(${PROJECT_SOURCE_DIR}/cmake/license_text.cmake)
square_license_text(${folder}/LICENSE LF)
# The README names every program, in its command that lifts the
# quarantine too.
include(${PROJECT_SOURCE_DIR}/cmake/readme_programs.cmake)
square_readme_programs("${programs}" bin/ "" "" "для macOS" "for macOS")
configure_file(${PROJECT_SOURCE_DIR}/packaging/macos/README.in ${folder}/README @ONLY)
file(CHMOD ${folder}/README PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(CHMOD ${folder}/LICENSE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The same bytes from the same sources: members in name order, owned by
# root, modes whatever the umask, the source's time on each, gzip with no
# name or time of its own.
find_program(TAR tar REQUIRED)
find_program(GZIP gzip REQUIRED)
include(${PROJECT_SOURCE_DIR}/cmake/source_date_epoch.cmake)
square_source_date_epoch(${PROJECT_SOURCE_DIR} epoch)
execute_process(
  COMMAND ${TAR} --sort=name --owner=0 --group=0 --numeric-owner --mode=u+rw,go+rX,go-w
          --mtime=@${epoch} --format=gnu -cf - ${top}
  COMMAND ${GZIP} -9n
  OUTPUT_FILE ${OUTPUT}/${top}.tar.gz WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${work})
message(STATUS "Made ${OUTPUT}/${top}.tar.gz")
