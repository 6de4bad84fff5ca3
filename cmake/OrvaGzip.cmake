# orva_gzip(INPUT OUTPUT [DEPENDS ...])
#
# A build rule that compresses INPUT into OUTPUT as Debian keeps manual pages
# and changelogs: gzip -9 without the file's name and time (-n), so that the
# same file gives the same bytes on every machine.
find_program(ORVA_GZIP gzip REQUIRED)

function(orva_gzip input output)
    cmake_parse_arguments(G "" "" "DEPENDS" ${ARGN})
    add_custom_command(OUTPUT ${output}
        COMMAND ${ORVA_GZIP} -9 -n -c ${input} > ${output}
        DEPENDS ${input} ${G_DEPENDS}
        VERBATIM
    )
endfunction()
