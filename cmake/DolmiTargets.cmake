# Warnings that hold for every target of our own; DOLMI_WERROR keeps the code
# free of them.
#
# -Wnull-dereference only under clang, where it reports a null dereference
# written in the source. gcc's check of that name runs on the optimised code
# after inlining and reports paths that the code's own checks exclude: a
# QPointer tested and then read again, a vector indexed after its size was
# checked elsewhere, and paths inside libstdc++'s vector and stream iterators
# and Qt's inline QWidget getters. Its findings change with the optimisation
# level (none at -O0) and the compiler's version.
set(DOLMI_WARNINGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual>
    $<$<CXX_COMPILER_ID:Clang>:-Wnull-dereference>)

function(dolmi_warnings target)
    target_compile_options(${target} PRIVATE ${DOLMI_WARNINGS})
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
