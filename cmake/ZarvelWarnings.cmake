# Warnings in the program's own code, not in third-party code. They are
# errors where ZARVEL_WERROR is on (the developer and CI presets), not in a
# plain build: a newer compiler's new warning should not stop someone who
# only wants to build and install the program.
option(ZARVEL_WERROR "Treat warnings in the program's own code as errors" OFF)

function(zarvel_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
        -Wnon-virtual-dtor -Wold-style-cast -Wdouble-promotion)
    if(ZARVEL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
