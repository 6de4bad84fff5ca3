# The OrvaKit CMake package that `cmake --install` (and the .deb) carries:
# the exported targets, a relocatable config with its version file, and the
# bundle function with its scripts. An add-on of the suite needs only
#   find_package(OrvaKit 22.0 CONFIG REQUIRED)
include(CMakePackageConfigHelpers)

install(EXPORT OrvaKitTargets NAMESPACE Orva:: DESTINATION ${ORVA_INSTALL_CMAKE_DIR}
    COMPONENT ${ORVA_COMPONENT_DEVELOPMENT})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/OrvaKitConfig.cmake.in
    ${PROJECT_BINARY_DIR}/OrvaKitConfig.cmake
    INSTALL_DESTINATION ${ORVA_INSTALL_CMAKE_DIR}
    PATH_VARS ORVA_INSTALL_KIT_RESOURCES_DIR)
# 22.0.x: the host release an add-on is built for, and the kit's interface
# within it.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OrvaKitConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMinorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/OrvaKitConfig.cmake
    ${PROJECT_BINARY_DIR}/OrvaKitConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/OrvaAddonBundle.cmake
    ${CMAKE_CURRENT_LIST_DIR}/OrvaBundleResources.cmake
    ${CMAKE_CURRENT_LIST_DIR}/OrvaResourceBlocks.cmake
    DESTINATION ${ORVA_INSTALL_CMAKE_DIR}
    COMPONENT ${ORVA_COMPONENT_DEVELOPMENT})

# The developers' guide, the documents it links to, and the example add-on
# it walks through, laid out as in this tree so that their links hold.
if(orva_top_level)
    set(orva_dev_doc ${ORVA_INSTALL_DOC_ROOT}/orva-kit-dev)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${orva_dev_doc}
        COMPONENT ${ORVA_COMPONENT_DEVELOPMENT})
    file(GLOB orva_doc_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
    install(FILES ${orva_doc_pages} DESTINATION ${orva_dev_doc}/docs COMPONENT ${ORVA_COMPONENT_DEVELOPMENT})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION ${orva_dev_doc}/docs
        COMPONENT ${ORVA_COMPONENT_DEVELOPMENT})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/hello-addon DESTINATION ${orva_dev_doc}/examples
        COMPONENT ${ORVA_COMPONENT_DEVELOPMENT})
endif()
