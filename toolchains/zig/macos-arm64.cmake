# macOS on Apple silicon (arm64), with the Zig toolchain (macos.cmake).
set(SQUARE_ZIG_TARGET aarch64-macos)
set(CMAKE_SYSTEM_PROCESSOR arm64)
include(${CMAKE_CURRENT_LIST_DIR}/macos.cmake)
