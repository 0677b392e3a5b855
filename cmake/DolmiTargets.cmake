# Warnings that hold for every target of our own.
function(dolmi_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(DOLMI_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# A static library of the framework or the program: sources in the folder, the
# repository root on the include path, our warnings.
function(dolmi_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    dolmi_warnings(${target})
endfunction()
