# macOS on Intel (x86_64), with the Zig toolchain (macos.cmake).
set(SQUARE_ZIG_TARGET x86_64-macos)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/macos.cmake)
