# Included by qtbase's top-level project(): static libraries carry machine code next to GCC's
# intermediate code, so a program can link them with or without link-time optimisation.
foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILE_OPTIONS_IPO -flto=auto -ffat-lto-objects)
endforeach()
set(CMAKE_AR gcc-ar CACHE FILEPATH "" FORCE)
set(CMAKE_RANLIB gcc-ranlib CACHE FILEPATH "" FORCE)
