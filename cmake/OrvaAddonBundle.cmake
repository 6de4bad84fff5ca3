# orva_add_addon_bundle(NAME [SOURCES ...] LIBS ... [RESOURCES folder [LEAVE_OUT subfolder ...]])
#
# Builds an add-on module NAME as NAME.bundle/NAME.so in the current binary
# folder from SOURCES, linked with LIBS and the add-on glue. The module exports only the
# glue's GetExportedFuncAddrs and SetImportedFuncAddrs and must resolve every
# other symbol at link time. The RESOURCES folder is copied into
# NAME.bundle/Resources/ whenever a file in it changes, without the LEAVE_OUT
# subfolders (sources of things the build makes from them).
function(orva_add_addon_bundle name)
    cmake_parse_arguments(A "" "RESOURCES" "SOURCES;LIBS;LEAVE_OUT" ${ARGN})
    set(bundle ${CMAKE_CURRENT_BINARY_DIR}/${name}.bundle)
    add_library(${name} MODULE ${A_SOURCES})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        SUFFIX ".so"
        LIBRARY_OUTPUT_DIRECTORY ${bundle}
    )
    target_link_libraries(${name} PRIVATE ${A_LIBS} orva_glue)
    # The exports live in a static library: name them so the linker pulls
    # them in, then hide everything else.
    target_link_options(${name} PRIVATE
        LINKER:--undefined=GetExportedFuncAddrs
        LINKER:--undefined=SetImportedFuncAddrs
        LINKER:--version-script=${ORVA_GLUE_EXPORTS_MAP}
        LINKER:--no-undefined
    )
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${ORVA_GLUE_EXPORTS_MAP})

    if(A_RESOURCES)
        file(GLOB_RECURSE files CONFIGURE_DEPENDS ${A_RESOURCES}/*)
        set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.resources.stamp)
        set(leave_out)
        foreach(folder ${A_LEAVE_OUT})
            list(APPEND leave_out COMMAND ${CMAKE_COMMAND} -E rm -rf ${bundle}/Resources/${folder})
        endforeach()
        add_custom_command(OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} -E rm -rf ${bundle}/Resources
            COMMAND ${CMAKE_COMMAND} -E copy_directory ${A_RESOURCES} ${bundle}/Resources
            ${leave_out}
            COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
            DEPENDS ${files}
            COMMENT "Copying the resources of ${name}.bundle"
            VERBATIM
        )
        add_custom_target(${name}_resources DEPENDS ${stamp})
        add_dependencies(${name} ${name}_resources)
    endif()
endfunction()
