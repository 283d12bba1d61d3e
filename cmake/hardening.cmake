# Hardening, as Debian builds every package: stack protector, fortified libc
# calls, format checks, position-independent executables, and relocations
# made read-only at start (RELRO with BIND_NOW) where the linker has them
# (Apple's has no -z options). The sanitizer and fuzz presets turn it off:
# their run-time libraries do the checking there.
if(SQUARE_HARDENING)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
    # Fortified calls need the optimiser; a compiler that defines the
    # macro already would otherwise warn of the redefinition.
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  include(CheckLinkerFlag)
  check_linker_flag(CXX LINKER:-z,relro,-z,now SQUARE_LINKER_HAS_RELRO)
  if(SQUARE_LINKER_HAS_RELRO)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
  endif()
endif()

# Build paths: an optimised build names no folder of the machine that built
# it. The source and build folders are written as "." in the debug
# information and in __FILE__, so that the build ID (a hash of the whole
# binary before it is stripped) is the same whichever folders two builds ran
# in. Debug builds keep the real paths, for the debugger.
add_compile_options(
  "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.;-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
