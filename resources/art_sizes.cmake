# Reads art_sizes.txt, the one table of the art's sizes and files, into
#   ZARVEL_PICTURE_SIZES, ZARVEL_PICTURE_PNGS, ZARVEL_PICTURE_BMPS (smallest first),
#   ZARVEL_DESKTOP_ICON_SIZES, ZARVEL_WINDOW_ICON_SIZES
# in the including directory, and writes what the programs compile from it
# into ${PROJECT_BINARY_DIR}/generated/art (the target zarvel_art_sizes):
# zarvel_art_sizes.h for C++ and zarvel_pictures.rc for the Windows resources.
set(zarvel_art_table ${CMAKE_CURRENT_LIST_DIR}/art_sizes.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zarvel_art_table})

set(ZARVEL_PICTURE_SIZES "")
set(ZARVEL_PICTURE_PNGS "")
set(ZARVEL_PICTURE_BMPS "")
set(ZARVEL_DESKTOP_ICON_SIZES "")
set(ZARVEL_WINDOW_ICON_SIZES "")
set(zarvel_windows_icon_images "")
file(STRINGS ${zarvel_art_table} zarvel_art_lines REGEX "^[a-z]")
foreach(line IN LISTS zarvel_art_lines)
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(POP_FRONT words key)
    if(key STREQUAL "picture")
        list(LENGTH words count)
        if(NOT count EQUAL 3)
            message(FATAL_ERROR "${zarvel_art_table}: a picture takes pixels, PNG, BMP: ${line}")
        endif()
        list(GET words 0 pixels)
        list(GET words 1 png)
        list(GET words 2 bmp)
        list(APPEND ZARVEL_PICTURE_SIZES ${pixels})
        list(APPEND ZARVEL_PICTURE_PNGS ${png})
        list(APPEND ZARVEL_PICTURE_BMPS ${bmp})
    elseif(key STREQUAL "desktop-icons")
        set(ZARVEL_DESKTOP_ICON_SIZES ${words})
    elseif(key STREQUAL "window-icon")
        set(ZARVEL_WINDOW_ICON_SIZES ${words})
    elseif(key STREQUAL "windows-icon")
        set(zarvel_windows_icon_images ${words})
    else()
        message(FATAL_ERROR "${zarvel_art_table}: unknown line: ${line}")
    endif()
endforeach()
# The Linux program loads its window icon from the desktop icons.
foreach(size IN LISTS ZARVEL_WINDOW_ICON_SIZES)
    if(NOT size IN_LIST ZARVEL_DESKTOP_ICON_SIZES)
        message(FATAL_ERROR "${zarvel_art_table}: window icon ${size} is no desktop icon")
    endif()
endforeach()

# Written only when the text changes, so nothing rebuilds for nothing.
function(zarvel_write_if_changed path content)
    file(WRITE ${path}.new "${content}")
    file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
    file(REMOVE ${path}.new)
endfunction()

set(zarvel_art_dir ${PROJECT_BINARY_DIR}/generated/art)
list(JOIN ZARVEL_PICTURE_SIZES ", " zarvel_picture_sizes)
list(JOIN ZARVEL_WINDOW_ICON_SIZES ", " zarvel_window_icon_sizes)
set(zarvel_pictures "")
set(zarvel_picture_resources "")
set(index 0)
foreach(pixels png bmp IN ZIP_LISTS ZARVEL_PICTURE_SIZES ZARVEL_PICTURE_PNGS ZARVEL_PICTURE_BMPS)
    string(APPEND zarvel_pictures "    {${pixels}, \"${png}\", \"${bmp}\"},\n")
    string(APPEND zarvel_picture_resources "IDB_PICTURE_FIRST + ${index} BITMAP \"${bmp}\"\n")
    math(EXPR index "${index} + 1")
endforeach()
set(zarvel_icon_images "")
foreach(image IN LISTS zarvel_windows_icon_images)
    string(REPLACE ":" ", " image "${image}")
    string(APPEND zarvel_icon_images "    {${image}},\n")
endforeach()

zarvel_write_if_changed(${zarvel_art_dir}/zarvel_art_sizes.h
"// Made by resources/art_sizes.cmake from resources/art_sizes.txt; change that.
#pragma once

namespace zarvel::art {

struct DrawnPicture {
    int pixels;
    const char* png; // for the Linux program
    const char* bmp; // for the Windows program
};

// The window's picture as drawn for each screen scale, smallest first; the
// first is drawn for 100 %.
inline constexpr DrawnPicture kDrawnPictures[] = {
${zarvel_pictures}};
inline constexpr int kPictureSizes[] = {${zarvel_picture_sizes}};
inline constexpr int kPictureSize = kPictureSizes[0];

// The window icon's sizes on Linux, each drawn for it, so none is scaled from another.
inline constexpr int kWindowIconSizes[] = {${zarvel_window_icon_sizes}};

struct WindowsIconImage {
    int pixels;
    int bitsPerPixel;
};

// The Windows icon's images, in the icon's order.
inline constexpr WindowsIconImage kWindowsIconImages[] = {
${zarvel_icon_images}};

} // namespace zarvel::art
")

zarvel_write_if_changed(${zarvel_art_dir}/zarvel_pictures.rc
"// Made by resources/art_sizes.cmake from resources/art_sizes.txt; change that.
// The picture's drawings, smallest first, from IDB_PICTURE_FIRST on.
${zarvel_picture_resources}")

if(NOT TARGET zarvel_art_sizes)
    add_library(zarvel_art_sizes INTERFACE)
    target_include_directories(zarvel_art_sizes INTERFACE ${zarvel_art_dir})
endif()
