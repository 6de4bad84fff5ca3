# orva_add_manual_page(TARGET "SUMMARY" [ENVIRONMENT NAME=value ...])
#
# Makes the manual page TARGET.1 from the program's own --help at build time
# (help2man), so that the page says what the program says, and installs it
# compressed (TARGET.1.gz) beside the other programs' pages. ENVIRONMENT is
# set for the run, e.g. the language of a program's texts.
option(ORVA_BUILD_MANPAGES "Make the programs' manual pages (needs help2man)" ON)
if(ORVA_BUILD_MANPAGES AND (ORVA_BUILD_TOOLS OR ORVA_BUILD_HOST))
    find_program(ORVA_HELP2MAN help2man)
    if(NOT ORVA_HELP2MAN)
        message(FATAL_ERROR "help2man is missing: the manual pages are made with it. Install it "
                            "(scripts/install-deps does) or configure with -DORVA_BUILD_MANPAGES=OFF.")
    endif()
endif()

function(orva_add_manual_page target summary)
    if(NOT ORVA_BUILD_MANPAGES)
        return()
    endif()
    cmake_parse_arguments(M "" "" "ENVIRONMENT" ${ARGN})
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
    add_custom_command(OUTPUT ${page}
        # A sanitizer build's leak report at exit is no part of the help.
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${M_ENVIRONMENT}
                ${ORVA_HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
                "--name=${summary}" --output=${page} $<TARGET_FILE:${target}>
        DEPENDS ${target}
        COMMENT "Making the manual page of ${target}"
        VERBATIM
    )
    orva_gzip(${page} ${page}.gz)
    add_custom_target(${target}_manual ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
