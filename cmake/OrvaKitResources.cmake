# Gathers the kit's own resources from the resources folder they are kept
# in (the library add-on's), for every other add-on's bundle:
#   cmake -DSOURCE=resources -DOUTPUT=folder -DLISTS=n,n,... -DDIALOGS=n,...
#         -DICONS=n,... -P OrvaKitResources.cmake
# writes OUTPUT/strings/kit-N.txt (one string list each),
# OUTPUT/records/dialog-N.txt and OUTPUT/records/icon-N.txt (one dialog or
# icon each) and the icons' pictures at the paths the icons name. Each named
# resource must exist.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/OrvaResourceBlocks.cmake)

foreach(var SOURCE OUTPUT LISTS DIALOGS ICONS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "OrvaKitResources.cmake needs -D${var}=...")
    endif()
    string(REPLACE "," ";" ${var} "${${var}}")
endforeach()

file(REMOVE_RECURSE "${OUTPUT}")
set(origin "# Taken from the kit's resources; an add-on that defines this resource itself keeps its own.\n")

# String lists, from whichever language file holds them.
set(found)
file(GLOB string_files "${SOURCE}/strings/*.txt")
foreach(file IN LISTS string_files)
    orva_resource_blocks("${file}" list b)
    foreach(number IN LISTS b_NUMBERS)
        if(number IN_LIST LISTS)
            file(WRITE "${OUTPUT}/strings/kit-${number}.txt" "${origin}${b_${number}}")
            list(APPEND found ${number})
        endif()
    endforeach()
endforeach()
foreach(number IN LISTS LISTS)
    if(NOT number IN_LIST found)
        message(FATAL_ERROR "the kit's string list ${number} is missing from ${SOURCE}/strings")
    endif()
endforeach()

foreach(kind dialog icon)
    string(TOUPPER "${kind}S" wanted)
    orva_resource_blocks("${SOURCE}/${kind}s.txt" ${kind} b)
    foreach(number IN LISTS ${wanted})
        if(NOT number IN_LIST b_NUMBERS)
            message(FATAL_ERROR "the kit's ${kind} ${number} is missing from ${SOURCE}/${kind}s.txt")
        endif()
        file(WRITE "${OUTPUT}/records/${kind}-${number}.txt" "${origin}${b_${number}}")
        if(kind STREQUAL "icon")
            if(NOT b_${number} MATCHES "^[ \t]*icon[ \t]+[0-9]+[ \t]+\"([^\"]+)\"")
                message(FATAL_ERROR "icon ${number} of ${SOURCE}/icons.txt names no picture")
            endif()
            get_filename_component(folder "${OUTPUT}/${CMAKE_MATCH_1}" DIRECTORY)
            file(COPY "${SOURCE}/${CMAKE_MATCH_1}" DESTINATION "${folder}")
        endif()
    endforeach()
endforeach()
