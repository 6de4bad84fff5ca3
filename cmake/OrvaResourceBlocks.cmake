# Reading the blocks of a resource file (format in docs/RESOURCES.md): a
# block begins with a line "KEYWORD NUMBER ..." (list, dialog, icon) and
# holds the lines after it up to the next such line, without the comment and
# blank lines just before that next one (they belong to it).

# Texts may hold ";", "[", "]" and "\", which CMake's lists would take for
# their own syntax: each line is made safe before the text is split.
function(_orva_safe_lines text out)
    string(REPLACE "\\" "<orva-bs>" text "${text}")
    string(REPLACE ";" "<orva-sc>" text "${text}")
    string(REPLACE "[" "<orva-lb>" text "${text}")
    string(REPLACE "]" "<orva-rb>" text "${text}")
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(_orva_unsafe_line line out)
    string(REPLACE "<orva-rb>" "]" line "${line}")
    string(REPLACE "<orva-lb>" "[" line "${line}")
    string(REPLACE "<orva-sc>" ";" line "${line}")
    string(REPLACE "<orva-bs>" "\\" line "${line}")
    set(${out} "${line}" PARENT_SCOPE)
endfunction()

# orva_resource_blocks(FILE KEYWORD PREFIX): sets PREFIX_NUMBERS to the
# numbers of the file's blocks in order and PREFIX_<NUMBER> to each block's
# text.
function(orva_resource_blocks file keyword prefix)
    file(READ "${file}" text)
    _orva_safe_lines("${text}" lines)
    set(numbers)
    set(current "")
    set(block "")
    set(pending "") # comment and blank lines not yet known to belong to the block
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*${keyword}[ \t]+([0-9]+)([ \t#]|$)")
            if(NOT current STREQUAL "")
                set(${prefix}_${current} "${block}" PARENT_SCOPE)
            endif()
            set(current ${CMAKE_MATCH_1})
            list(APPEND numbers ${current})
            _orva_unsafe_line("${line}" line)
            set(block "${line}\n")
            set(pending "")
        elseif(line MATCHES "^[ \t]*(#.*)?$")
            _orva_unsafe_line("${line}" line)
            string(APPEND pending "${line}\n")
        else()
            _orva_unsafe_line("${line}" line)
            string(APPEND block "${pending}${line}\n")
            set(pending "")
        endif()
    endforeach()
    if(NOT current STREQUAL "")
        set(${prefix}_${current} "${block}" PARENT_SCOPE)
    endif()
    set(${prefix}_NUMBERS "${numbers}" PARENT_SCOPE)
endfunction()

# orva_resource_defines(TEXT KEYWORD NUMBER OUT): whether TEXT has a block
# "KEYWORD NUMBER".
function(orva_resource_defines text keyword number out)
    if(text MATCHES "(^|\n)[ \t]*${keyword}[ \t]+0*${number}([ \t\r\n#]|$)")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()
