# macOS with the Zig toolchain, without Apple's SDK: Zig carries the system's
# headers and the stubs of its libc; the one library the programs take
# beyond libc, libiconv, is linked against the stub in macos-sdk/.  Nothing
# built here runs here.
set(CMAKE_SYSTEM_NAME Darwin)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)

# Libraries and headers from the stub SDK and Zig only, never the host's.
set(CMAKE_FIND_ROOT_PATH ${SQUARE_ZIG_DIR}/macos-sdk)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# iconv.h is among Zig's macOS headers, on the compiler's own search path.
set(Iconv_INCLUDE_DIR ${SQUARE_ZIG_PACKAGE}/lib/libc/include/any-macos-any CACHE PATH "")
# LLVM's tools for Mach-O files where CMake wants Apple's.
find_program(CMAKE_INSTALL_NAME_TOOL NAMES llvm-install-name-tool llvm-install-name-tool-14 REQUIRED)
find_program(CMAKE_STRIP NAMES llvm-strip llvm-strip-14 REQUIRED)
# The headers Zig leaves out (macos-sdk/usr/include: <util.h> alone), as
# system headers.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${SQUARE_ZIG_DIR}/macos-sdk/usr/include)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${SQUARE_ZIG_DIR}/macos-sdk/usr/include)
