# A release build takes Debian's own compiler and linker flags, with every
# hardening feature on (stack protector, _FORTIFY_SOURCE, RELRO with
# immediate binding, PIE), as a distribution's build of the package would.
# dpkg-buildflags comes with dpkg-dev; it maps the source folder to "." in
# the debug information.
set(dolmi_release_types Release RelWithDebInfo MinSizeRel)
set(DOLMI_HARDENED OFF)
if(DOLMI_SANITIZE OR DOLMI_FUZZ OR NOT CMAKE_BUILD_TYPE IN_LIST dolmi_release_types)
    return()
endif()
set(DOLMI_HARDENED ON)

find_program(DOLMI_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(dolmi_buildflags flag out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DOLMI_DPKG_BUILDFLAGS} --get ${flag}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(value UNIX_COMMAND "${value}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()

dolmi_buildflags(CPPFLAGS dolmi_cppflags)
dolmi_buildflags(CFLAGS dolmi_cflags)
dolmi_buildflags(CXXFLAGS dolmi_cxxflags)
dolmi_buildflags(LDFLAGS dolmi_ldflags)

add_compile_options(${dolmi_cppflags})
foreach(flag IN LISTS dolmi_cflags)
    add_compile_options("$<$<COMPILE_LANGUAGE:C>:${flag}>")
endforeach()
foreach(flag IN LISTS dolmi_cxxflags)
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${flag}>")
endforeach()
add_link_options(${dolmi_ldflags})
