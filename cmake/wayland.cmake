# libwayland-client (libwayland-dev) for the program, libwayland-server (the same package) for the tests'
# stand-in compositor, wayland-scanner (libwayland-bin) and the protocols' XML (wayland-protocols, which has
# ext-idle-notify-v1 from 1.27 on).
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET wayland-client)
pkg_check_modules(WAYLAND_SERVER IMPORTED_TARGET wayland-server)
if(NOT WAYLAND_CLIENT_FOUND OR NOT WAYLAND_SERVER_FOUND)
    message(FATAL_ERROR "libwayland-client or libwayland-server not found: install libwayland-dev")
endif()
pkg_check_modules(WAYLAND_PROTOCOLS wayland-protocols>=1.27)
if(NOT WAYLAND_PROTOCOLS_FOUND)
    message(FATAL_ERROR "wayland-protocols 1.27 or later not found: install wayland-protocols")
endif()
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(wayland_scanner_from_pc wayland-scanner wayland_scanner)
find_program(WAYLAND_SCANNER NAMES wayland-scanner HINTS ${wayland_scanner_from_pc})
if(NOT WAYLAND_SCANNER)
    message(FATAL_ERROR "wayland-scanner not found: install libwayland-bin")
endif()
unset(wayland_scanner_from_pc)

# The generated code is C.
enable_language(C)

# verdalo_wayland_protocol(<target> <xml>): a static library of the protocol's interfaces (private-code)
# whose include folder has both its client and its server header, <name>-client-protocol.h and
# <name>-server-protocol.h.
function(verdalo_wayland_protocol target xml)
    get_filename_component(name ${xml} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(client_header ${out}/${name}-client-protocol.h)
    set(server_header ${out}/${name}-server-protocol.h)
    set(code ${out}/${name}-protocol.c)
    add_custom_command(OUTPUT ${client_header} ${server_header} ${code}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${client_header}
        COMMAND ${WAYLAND_SCANNER} server-header ${xml} ${server_header}
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
        DEPENDS ${xml}
        COMMENT "Generating the code of the Wayland protocol ${name}"
        VERBATIM)
    add_library(${target} STATIC ${code} ${client_header} ${server_header})
    # The interfaces it names from the core protocol (wl_seat) come from libwayland-client or -server,
    # whichever the user links. The headers are generated code, included as system headers: their casts
    # are not ours to warn about.
    target_include_directories(${target} SYSTEM PUBLIC ${out} ${WAYLAND_CLIENT_INCLUDE_DIRS})
endfunction()
