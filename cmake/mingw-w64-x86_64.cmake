# Cross-compiling the Windows edition on Debian with mingw-w64 (the package
# mingw-w64): 64-bit Windows, the posix thread flavour of its compilers
# (std::mutex and std::thread).  Every executable is linked statically, so
# that it needs no DLL beyond Windows' own (no libstdc++, libgcc or
# winpthread DLL beside it).  Where wine is installed, the tests run through
# it (tests/windows/wine_run).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SQUARE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SQUARE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SQUARE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SQUARE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SQUARE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(SQUARE_WINE_PROGRAM wine)
if(SQUARE_WINE_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine_run)
endif()
