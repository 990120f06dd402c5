# The programs are hardened as Debian builds its own: position-independent
# executables, a stack protector, fortified C library calls (they need the
# optimiser, so not in Debug trees) and relocations made read-only before the
# program runs. None of it applies to the WebAssembly build of the core.
if(EMSCRIPTEN)
  return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro -Wl,-z,now)
