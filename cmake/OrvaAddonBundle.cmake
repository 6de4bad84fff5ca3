# orva_add_addon_bundle(NAME SOURCES ... [LIBS ...] [RESOURCES folder [LEAVE_OUT subfolder ...]])
#
# Builds an add-on module NAME as NAME.bundle/NAME.so in the current binary
# folder from SOURCES, linked with LIBS and the add-on glue. The module exports
# only the glue's GetExportedFuncAddrs and SetImportedFuncAddrs and must
# resolve every other symbol at link time.
#
# NAME.bundle/Resources/ is made whenever a file of its sources changes: the
# RESOURCES folder without the LEAVE_OUT subfolders (sources of things the
# build makes from them), and the kit's own resources (its common string
# table, the language and update dialogs, their icons) wherever the folder
# does not define them itself.
#
# The same function makes the bundles of this project and, through
# find_package(OrvaKit), those of every other add-on of the suite.
function(orva_add_addon_bundle name)
    # The resource scripts lie beside this file, in the tree and installed.
    set(scripts ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    cmake_parse_arguments(A "" "RESOURCES" "SOURCES;LIBS;LEAVE_OUT" ${ARGN})
    if(A_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "orva_add_addon_bundle(${name}): unknown arguments ${A_UNPARSED_ARGUMENTS}")
    endif()
    set(bundle ${CMAKE_CURRENT_BINARY_DIR}/${name}.bundle)
    add_library(${name} MODULE ${A_SOURCES})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        SUFFIX ".so"
        LIBRARY_OUTPUT_DIRECTORY ${bundle}
    )
    target_link_libraries(${name} PRIVATE ${A_LIBS} Orva::glue)
    # The exports live in a static library: name them so the linker pulls
    # them in, then hide everything else.
    get_target_property(exports_map Orva::glue ORVA_EXPORTS_MAP)
    target_link_options(${name} PRIVATE
        LINKER:--undefined=GetExportedFuncAddrs
        LINKER:--undefined=SetImportedFuncAddrs
        LINKER:--version-script=${exports_map}
        LINKER:--no-undefined
    )
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports_map})

    set(command ${CMAKE_COMMAND} -DBUNDLE=${bundle}/Resources)
    set(depends ${scripts}/OrvaBundleResources.cmake ${scripts}/OrvaResourceBlocks.cmake)
    if(A_RESOURCES)
        get_filename_component(folder ${A_RESOURCES} ABSOLUTE)
        file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
        list(APPEND command -DADDON=${folder})
        list(APPEND depends ${files})
        if(A_LEAVE_OUT)
            string(REPLACE ";" "," leave_out "${A_LEAVE_OUT}")
            list(APPEND command -DLEAVE_OUT=${leave_out})
        endif()
    endif()
    get_target_property(kit_resources Orva::bwkit ORVA_KIT_RESOURCES)
    if(kit_resources)
        list(APPEND command -DKIT=${kit_resources})
        # Built in this tree, or installed with the package.
        get_target_property(kit_stamp Orva::bwkit ORVA_KIT_RESOURCES_STAMP)
        if(kit_stamp)
            list(APPEND depends ${kit_stamp})
        else()
            file(GLOB_RECURSE kit_files CONFIGURE_DEPENDS ${kit_resources}/*)
            list(APPEND depends ${kit_files})
        endif()
    endif()

    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.resources.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${command} -P ${scripts}/OrvaBundleResources.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${depends}
        COMMENT "Making the resources of ${name}.bundle"
        VERBATIM
    )
    add_custom_target(${name}_resources DEPENDS ${stamp})
    get_target_property(kit_target Orva::bwkit ORVA_KIT_RESOURCES_TARGET)
    if(kit_target)
        add_dependencies(${name}_resources ${kit_target})
    endif()
    add_dependencies(${name} ${name}_resources)
endfunction()
