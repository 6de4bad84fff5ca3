# Makes a bundle's Resources/ folder: the add-on's own resources, and the
# kit's (its common string table, dialogs and icons, see
# OrvaKitResources.cmake) wherever the add-on does not define them itself.
#   cmake -DBUNDLE=NAME.bundle/Resources [-DADDON=folder] [-DKIT=folder]
#         [-DLEAVE_OUT=sub,sub] -P OrvaBundleResources.cmake
# LEAVE_OUT names subfolders of the add-on's folder that stay out (sources
# of things the build makes from them).
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/OrvaResourceBlocks.cmake)

if(NOT DEFINED BUNDLE)
    message(FATAL_ERROR "OrvaBundleResources.cmake needs -DBUNDLE=...")
endif()
string(REPLACE "," ";" LEAVE_OUT "${LEAVE_OUT}")

file(REMOVE_RECURSE "${BUNDLE}")
file(MAKE_DIRECTORY "${BUNDLE}")
if(ADDON)
    file(COPY "${ADDON}/" DESTINATION "${BUNDLE}")
    foreach(folder IN LISTS LEAVE_OUT)
        file(REMOVE_RECURSE "${BUNDLE}/${folder}")
    endforeach()
endif()
if(NOT KIT)
    return()
endif()

# The add-on's string lists: a kit list it defines itself is its own.
set(own_strings "")
file(GLOB files "${BUNDLE}/strings/*.txt")
foreach(file IN LISTS files)
    file(READ "${file}" text)
    string(APPEND own_strings "\n${text}")
endforeach()
file(GLOB kit_strings "${KIT}/strings/kit-*.txt")
foreach(file IN LISTS kit_strings)
    get_filename_component(name "${file}" NAME)
    string(REGEX REPLACE "^kit-([0-9]+)\\.txt$" "\\1" number "${name}")
    orva_resource_defines("${own_strings}" list ${number} defined)
    if(NOT defined)
        file(COPY "${file}" DESTINATION "${BUNDLE}/strings")
    endif()
endforeach()

# Dialogs and icons: the kit's records the add-on lacks go after its own,
# each icon with its picture.
foreach(kind dialog icon)
    set(target "${BUNDLE}/${kind}s.txt")
    set(own "")
    if(EXISTS "${target}")
        file(READ "${target}" own)
    endif()
    set(added "")
    file(GLOB records "${KIT}/records/${kind}-*.txt")
    foreach(record IN LISTS records)
        get_filename_component(name "${record}" NAME)
        string(REGEX REPLACE "^${kind}-([0-9]+)\\.txt$" "\\1" number "${name}")
        orva_resource_defines("${own}" ${kind} ${number} defined)
        if(defined)
            continue()
        endif()
        file(READ "${record}" text)
        string(APPEND added "\n${text}")
        if(kind STREQUAL "icon" AND text MATCHES "\n[ \t]*icon[ \t]+[0-9]+[ \t]+\"([^\"]+)\"")
            if(NOT EXISTS "${BUNDLE}/${CMAKE_MATCH_1}")
                get_filename_component(folder "${BUNDLE}/${CMAKE_MATCH_1}" DIRECTORY)
                file(COPY "${KIT}/${CMAKE_MATCH_1}" DESTINATION "${folder}")
            endif()
        endif()
    endforeach()
    if(NOT added STREQUAL "")
        file(APPEND "${target}" "${added}")
    endif()
endforeach()
