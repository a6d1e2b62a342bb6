# Debian's hardening flags for the builds that are shipped (Release, RelWithDebInfo and so the package),
# stated once for every target: those dpkg-buildflags gives a package built with hardening=+all, and
# control-flow protection where the target has it.
# _FORTIFY_SOURCE needs optimisation (both configurations have -O2 or more), and the sanitizer build
# keeps its own instrumentation without them.
if(VERDALO_SANITIZE)
    return()
endif()

set(hardened "$<CONFIG:Release,RelWithDebInfo>")
# A _FORTIFY_SOURCE from the caller's flags would make the definition below a redefinition warning.
add_compile_options("$<${hardened}:-fstack-protector-strong;-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
# Control-flow protection exists on x86 only; elsewhere the compiler rejects the flag.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fcf-protection VERDALO_HAVE_CF_PROTECTION)
if(VERDALO_HAVE_CF_PROTECTION)
    add_compile_options("$<${hardened}:-fcf-protection>")
endif()
add_link_options("$<${hardened}:LINKER:-z,relro;LINKER:-z,now>")

# Position-independent executables, so the program loads at a random address. Qt's headers already ask for
# -fPIC on everything that includes them; this makes the link step say -pie as well.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
unset(hardened)
