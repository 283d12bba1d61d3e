# x86_64 Linux with musl, linked fully static, with the Zig toolchain: the
# programs need no library of the system they run on.  They run here too, so
# this is no cross build: the tests and the manual pages run them.
set(SQUARE_ZIG_TARGET x86_64-linux-musl)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
