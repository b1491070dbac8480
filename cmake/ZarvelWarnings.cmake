# Warnings are errors in the program's own code, not in third-party code.
function(zarvel_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
        -Wnon-virtual-dtor -Wold-style-cast -Wdouble-promotion -Werror)
endfunction()
