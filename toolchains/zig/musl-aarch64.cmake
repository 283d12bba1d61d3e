# aarch64 Linux with musl, linked fully static, with the Zig toolchain: the
# programs for ARM machines (Raspberry Pi, ARM servers and laptops), which
# need no library of the system they run on.  Here they run through QEMU's
# user-mode emulator, so that the tests and the manual pages can run them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SQUARE_ZIG_TARGET aarch64-linux-musl)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
find_program(SQUARE_QEMU_AARCH64 qemu-aarch64-static)
if(SQUARE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SQUARE_QEMU_AARCH64})
endif()
